/*
 * Gathers memory size, processor name and processor count from /proc and writes them as JSON.
 * get_hardware_info reads the files and hands their text to meminfo_total_bytes and parse_cpuinfo,
 * which share the line splitter for_each_field; hardware_info_from then turns the raw numbers into
 * optional fields. Zero or blank means unknown throughout, becoming an empty optional and finally
 * a JSON null. The parsers work on text alone, so they need no real /proc.
 */
#include "sysreport/hardware_info.h"

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "auth/utf8_text.h"

namespace varnel::sysreport {

namespace {

// An unreadable file gives an empty string, which the parsers treat like a file without the wanted
// fields.
std::string read_proc_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Calls on_line(key, value) for every "key : value" line, and on_line("", "") for a blank line.
template <class OnLine>
void for_each_field(std::string_view text, OnLine on_line) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a line end is still handled; start then passes the size and the loop
    // stops.
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    const size_t colon = line.find(':');
    if (trim_blanks(line).empty()) {
      on_line(std::string_view(), std::string_view());
    } else if (colon != std::string_view::npos) {
      // The key is trimmed but the value is not, so callers trim it themselves. A line with text
      // but no colon is skipped.
      on_line(trim_blanks(line.substr(0, colon)), line.substr(colon + 1));
    }
    start = end + 1;
  }
}

}  // namespace

std::optional<std::uint64_t> memory_mb_from_bytes(std::uint64_t total_bytes) {
  if (total_bytes == 0) return std::nullopt;
  // Divides by 1048576 and rounds down: 16318480 kB is 16710123520 bytes and gives 15936. A
  // nonzero amount below one such unit gives 0, not an empty result.
  return total_bytes >> 20;
}

std::optional<std::string> cpu_brand_from(std::string_view brand) {
  const std::string_view trimmed = trim_blanks(brand);
  if (trimmed.empty()) return std::nullopt;
  return utf8_lossy(trimmed);
}

std::optional<std::uint64_t> cpu_cores_from(std::uint64_t count) {
  if (count == 0) return std::nullopt;
  return count;
}

std::uint64_t meminfo_total_bytes(std::string_view meminfo) {
  std::uint64_t bytes = 0;
  bool seen = false;
  for_each_field(meminfo, [&](std::string_view key, std::string_view value) {
    if (seen || key != "MemTotal") return;
    // Set before parsing, so only the first MemTotal line counts even when its value is unusable
    // and the result stays 0.
    seen = true;
    value = trim_blanks(value);
    std::uint64_t amount = 0;
    // from_chars does not skip leading blanks, hence the trim above. It stops at the first
    // character that is not a digit, and the remainder is read as the unit.
    const auto [rest, ec] = std::from_chars(value.data(), value.data() + value.size(), amount);
    if (ec != std::errc()) return;
    const std::string_view unit = trim_blanks(std::string_view(rest, value.data() + value.size() - rest));
    std::uint64_t scale = 1;
    if (unit == "kB" || unit == "KB") scale = 1024;
    else if (unit == "MB") scale = 1024 * 1024;
    else if (unit == "GB") scale = 1024ull * 1024 * 1024;
    else if (!unit.empty()) return;
    // Dividing the limit by scale tests for overflow before multiplying; an amount too large gives
    // the highest value instead of wrapping round.
    bytes = amount > std::numeric_limits<std::uint64_t>::max() / scale ? std::numeric_limits<std::uint64_t>::max()
                                                                      : amount * scale;
  });
  return bytes;
}

// Counts the "processor" lines and takes the name from the first block only. With two blocks the
// count is 2 and the second name is ignored; if the first block has no name, first_brand stays
// empty.
ProcessorList parse_cpuinfo(std::string_view cpuinfo) {
  ProcessorList list;
  bool in_first = false;  // inside the block of the first processor
  bool brand_taken = false;
  for_each_field(cpuinfo, [&](std::string_view key, std::string_view value) {
    if (key.empty()) {
      in_first = false;
      return;
    }
    if (key == "processor") {
      ++list.count;
      in_first = list.count == 1;
    } else if (key == "model name" && in_first && !brand_taken) {
      list.first_brand = std::string(value);
      brand_taken = true;
    }
  });
  return list;
}

HardwareInfo hardware_info_from(std::uint64_t total_bytes, const ProcessorList& processors) {
  return HardwareInfo{
      memory_mb_from_bytes(total_bytes),
      processors.count == 0 ? std::nullopt : cpu_brand_from(processors.first_brand),
      cpu_cores_from(processors.count),
  };
}

HardwareInfo get_hardware_info() {
  const std::uint64_t total_bytes = meminfo_total_bytes(read_proc_file("/proc/meminfo"));
  ProcessorList processors = parse_cpuinfo(read_proc_file("/proc/cpuinfo"));
  HardwareInfo info = hardware_info_from(total_bytes, processors);
  if (!info.cpu_cores) {
    // Some kernels list no "processor" lines; the count of configured processors still holds.
    const long configured = sysconf(_SC_NPROCESSORS_CONF);
    // sysconf returns -1 on failure, so only a positive count is taken and the field otherwise
    // stays empty.
    if (configured > 0) info.cpu_cores = static_cast<std::uint64_t>(configured);
  }
  return info;
}

std::string hardware_info_json(const HardwareInfo& info) {
  nlohmann::ordered_json record;
  record["totalMemoryMb"] = info.total_memory_mb ? nlohmann::ordered_json(*info.total_memory_mb) : nullptr;
  record["cpuBrand"] = info.cpu_brand ? nlohmann::ordered_json(*info.cpu_brand) : nullptr;
  record["cpuCores"] = info.cpu_cores ? nlohmann::ordered_json(*info.cpu_cores) : nullptr;
  // Writes one compact line with the keys in the order set above. Invalid UTF-8 is replaced, where
  // the default handler would throw.
  return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace varnel::sysreport
