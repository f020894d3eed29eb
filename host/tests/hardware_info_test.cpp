/*
 * Checks how raw machine data becomes a hardware report. Text laid out like /proc/meminfo and
 * /proc/cpuinfo is parsed into a byte count and a processor list, hardware_info_from joins the
 * two, and hardware_info_json prints the result. A fact that could not be read is zero or empty on
 * the way in, nullopt in the report and null in the JSON. The last test runs the real probe on the
 * current machine.
 */
#include "sysreport/hardware_info.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace varnel::sysreport {
namespace {

TEST(HardwareInfo, MemoryIsWholeMebibytesRoundedDown) {
  struct Case {
    std::uint64_t bytes;
    std::optional<std::uint64_t> mb;
  };
  // One MiB is 1048576 bytes, so 17179869184 / 1048576 = 16384, and one byte less rounds down to
  // 16383. Only zero bytes counts as unknown.
  const Case cases[] = {
      {17179869184ull, 16384},  // exactly 16 GiB
      {17179869183ull, 16383},  // one byte short
      {1048575, 0},             // under one MiB: reported, not unknown
      {0, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(memory_mb_from_bytes(c.bytes), c.mb) << c.bytes;
}

TEST(HardwareInfo, BrandIsTrimmedAndBlankBrandIsNull) {
  EXPECT_EQ(cpu_brand_from("  Intel Xeon  "), "Intel Xeon");
  EXPECT_EQ(cpu_brand_from("\tAMD EPYC 7B13\n"), "AMD EPYC 7B13");
  EXPECT_EQ(cpu_brand_from("   "), std::nullopt);
  EXPECT_EQ(cpu_brand_from(""), std::nullopt);
}

TEST(HardwareInfo, MemTotalIsReadInBytes) {
  const char* meminfo =
      "MemTotal:       16777216 kB\n"
      "MemFree:         1234567 kB\n"
      "MemAvailable:    7654321 kB\n";
  EXPECT_EQ(meminfo_total_bytes(meminfo), 17179869184ull);
  // 16777216 kB * 1024 = 17179869184 bytes, which is 16384 MiB.
  EXPECT_EQ(memory_mb_from_bytes(meminfo_total_bytes(meminfo)), 16384u);
  // A missing line, empty text and a value that is no number all give 0, which
  // memory_mb_from_bytes turns into nullopt.
  EXPECT_EQ(meminfo_total_bytes("MemFree: 10 kB\n"), 0u);
  EXPECT_EQ(meminfo_total_bytes(""), 0u);
  EXPECT_EQ(meminfo_total_bytes("MemTotal: lots\n"), 0u);
}

TEST(HardwareInfo, CpuinfoCountsLogicalProcessorsAndTakesTheFirstBrand) {
  const char* cpuinfo =
      "processor\t: 0\n"
      "vendor_id\t: GenuineIntel\n"
      "model name\t:   Intel(R) Xeon(R) CPU @ 2.20GHz  \n"
      "\n"
      "processor\t: 1\n"
      "model name\t: Another Brand\n"
      "\n"
      "processor\t: 2\n"
      "model name\t: Another Brand\n";
  const ProcessorList list = parse_cpuinfo(cpuinfo);
  EXPECT_EQ(list.count, 3u);
  const HardwareInfo info = hardware_info_from(0, list);
  EXPECT_EQ(info.cpu_brand, "Intel(R) Xeon(R) CPU @ 2.20GHz");
  EXPECT_EQ(info.cpu_cores, 3u);
}

TEST(HardwareInfo, ProcessorsWithoutBrandGiveNullBrand) {
  // ARM kernels list processors without a "model name".
  const char* cpuinfo =
      "processor\t: 0\nBogoMIPS\t: 48.00\n\n"
      "processor\t: 1\nBogoMIPS\t: 48.00\n\n"
      "Hardware\t: BCM2835\n";
  const HardwareInfo info = hardware_info_from(8ull << 30, parse_cpuinfo(cpuinfo));
  EXPECT_EQ(info.cpu_brand, std::nullopt);
  EXPECT_EQ(info.cpu_cores, 2u);
  EXPECT_EQ(info.total_memory_mb, 8192u);
}

TEST(HardwareInfo, JsonAlwaysCarriesAllThreeKeysInOrder) {
  // ordered_json keeps the keys as written; plain nlohmann::json would sort them and hide a change
  // of order.
  const auto empty = nlohmann::ordered_json::parse(hardware_info_json(hardware_info_from(0, ProcessorList{})));
  ASSERT_EQ(empty.size(), 3u);
  auto it = empty.begin();
  EXPECT_EQ(it.key(), "totalMemoryMb");
  EXPECT_TRUE(it.value().is_null());
  ++it;
  EXPECT_EQ(it.key(), "cpuBrand");
  EXPECT_TRUE(it.value().is_null());
  ++it;
  EXPECT_EQ(it.key(), "cpuCores");
  EXPECT_TRUE(it.value().is_null());

  EXPECT_EQ(hardware_info_json(HardwareInfo{16384, "Intel Xeon", 8}),
            R"({"totalMemoryMb":16384,"cpuBrand":"Intel Xeon","cpuCores":8})");
}

// The brand is not asserted, since a machine may report none.
TEST(HardwareInfo, MeasuresThisMachine) {
  const HardwareInfo info = get_hardware_info();
  ASSERT_TRUE(info.total_memory_mb.has_value());
  EXPECT_GT(*info.total_memory_mb, 0u);
  ASSERT_TRUE(info.cpu_cores.has_value());
  EXPECT_GT(*info.cpu_cores, 0u);
}

}  // namespace
}  // namespace varnel::sysreport
