/*
 * Checks how the device record is put together. The pure functions device_name_from and
 * os_name_from are fed fixed inputs, so their fallbacks can be tested on any machine. The last
 * test reads the real machine and follows the record into its JSON text.
 */
#include "auth/device_info.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace varnel::auth {
namespace {

// The flag says whether a host name was obtained; when it is false the name passed along is not
// used.
TEST(DeviceInfo, HostNameFallsBackToUnknownAndRepairsBadBytes) {
  EXPECT_EQ(device_name_from(false, "ignored"), "unknown");
  EXPECT_EQ(device_name_from(true, ""), "unknown");
  EXPECT_EQ(device_name_from(true, "workshop-pc"), "workshop-pc");
  EXPECT_EQ(device_name_from(true, "bench\xff" "pc"), "bench\xEF\xBF\xBDpc");
}

// PRETTY_NAME wins over NAME with VERSION. The kernel goes in brackets after the release, stands
// alone when there is no release, and is left out when empty; with neither, the result is
// "unknown".
TEST(DeviceInfo, OsNameJoinsTheReleaseAndTheKernel) {
  const char* debian =
      "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
      "NAME=\"Debian GNU/Linux\"\n"
      "VERSION_ID=\"12\"\n"
      "VERSION=\"12 (bookworm)\"\n"
      "ID=debian\n";
  struct Case {
    const char* os_release;
    const char* sysname;
    const char* release;
    const char* expected;
  };
  const Case cases[] = {
      {debian, "Linux", "6.1.0-18-amd64", "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0-18-amd64)"},
      {"NAME='Arch Linux'\nVERSION=rolling\n", "Linux", "6.9.1", "Arch Linux rolling (Linux 6.9.1)"},
      {"PRETTY_NAME=\"Say \\\"hi\\\" OS\"\n", "Linux", "5.4", "Say \"hi\" OS (Linux 5.4)"},
      {"", "Linux", "6.1.0", "Linux 6.1.0"},
      {debian, "", "", "Debian GNU/Linux 12 (bookworm)"},
      {"", "", "", "unknown"},
  };
  for (const Case& c : cases) EXPECT_EQ(os_name_from(c.os_release, c.sysname, c.release), c.expected) << c.os_release;
}

// The tab inside the name becomes a space, and the newline ending the kernel release is dropped.
TEST(DeviceInfo, OsNameStaysOnOneLine) {
  const std::string name = os_name_from("PRETTY_NAME=\"Odd\tOS\"\n", "Linux", "6.1\n");
  EXPECT_EQ(name, "Odd OS (Linux 6.1)");
}

// The values depend on the machine, so only their form is checked, apart from the fixed version.
TEST(DeviceInfo, RecordOfThisMachineHasTheKeysInOrder) {
  const DeviceInfo info = get_device_info();
  EXPECT_FALSE(info.device_name.empty());
  EXPECT_FALSE(info.os_name.empty());
  EXPECT_EQ(info.os_name.find('\n'), std::string::npos);
  EXPECT_EQ(info.app_version, "4.1.6");

  const auto record = nlohmann::ordered_json::parse(device_info_json(info));
  std::vector<std::string> keys;
  for (auto it = record.begin(); it != record.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"deviceName", "osName", "appVersion"}));
  EXPECT_EQ(record["deviceName"], info.device_name);
  EXPECT_EQ(record["appVersion"], "4.1.6");
}

}  // namespace
}  // namespace varnel::auth
