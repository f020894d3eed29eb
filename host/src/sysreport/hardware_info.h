#pragma once
// Memory and processor facts for the system report.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varnel::sysreport {

struct HardwareInfo {
  std::optional<std::uint64_t> total_memory_mb;
  std::optional<std::string> cpu_brand;
  std::optional<std::uint64_t> cpu_cores;
};

// What /proc/cpuinfo says: the logical processors and the brand text of the first one.
struct ProcessorList {
  std::uint64_t count = 0;
  std::string first_brand;
};

// Measures anew on every call; never fails (what cannot be measured is null).
HardwareInfo get_hardware_info();

// The JSON record with all three keys, in the page's order: totalMemoryMb, cpuBrand, cpuCores.
std::string hardware_info_json(const HardwareInfo& info);

// Whole MiB, rounded down; nothing when the total is 0.
std::optional<std::uint64_t> memory_mb_from_bytes(std::uint64_t total_bytes);

// The brand with white space removed at both ends; nothing when that leaves no text.
std::optional<std::string> cpu_brand_from(std::string_view brand);

// Nothing when no processor is reported.
std::optional<std::uint64_t> cpu_cores_from(std::uint64_t count);

// MemTotal of a /proc/meminfo text in bytes; 0 when absent or unreadable.
std::uint64_t meminfo_total_bytes(std::string_view meminfo);

ProcessorList parse_cpuinfo(std::string_view cpuinfo);

// The three measurements combined by the rules above.
HardwareInfo hardware_info_from(std::uint64_t total_bytes, const ProcessorList& processors);

}  // namespace varnel::sysreport
