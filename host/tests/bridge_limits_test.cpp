// The bridge's caps on what one call may carry, checked before any command runs.
#include "shell/bridge_limits.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "shell/bridge.h"

namespace varnel::shell {
namespace {

using nlohmann::json;

// Arguments with one string of `bytes` bytes at the place the pattern names ("keys[]" is the
// first element of keys, "filters[].name" the name of the first filter).
json args_with(std::string_view pattern, std::size_t bytes) {
  json value = std::string(bytes, 'a');
  std::string_view rest = pattern;
  // Build from the innermost part outwards.
  std::vector<std::string> parts;
  while (!rest.empty()) {
    const std::size_t cut = rest.find_first_of(".[");
    if (cut == std::string_view::npos) {
      parts.emplace_back(rest);
      break;
    }
    if (cut > 0) parts.emplace_back(rest.substr(0, cut));
    if (rest[cut] == '[') {
      parts.emplace_back("[]");
      rest = rest.substr(cut + 2);
    } else {
      rest = rest.substr(cut + 1);
    }
  }
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    json outer = *it == "[]" ? json::array() : json::object();
    if (*it == "[]") {
      outer.push_back(std::move(value));
    } else {
      outer[*it] = std::move(value);
    }
    value = std::move(outer);
  }
  return value;
}

// The place as the error names it: the first element of every array.
std::string shown(std::string_view pattern) {
  std::string name(pattern);
  for (std::size_t at = name.find("[]"); at != std::string::npos; at = name.find("[]", at)) name.replace(at, 2, "[0]");
  return name;
}

TEST(BridgeLimits, EveryCapOfTheTableHoldsAtItsValueAndRefusesOneByteMore) {
  for (const ArgumentLimit& limit : argument_limits()) {
    const std::string what = std::string(limit.command) + " " + std::string(limit.argument);
    EXPECT_EQ(check_arguments(limit.command, args_with(limit.argument, limit.max_bytes)), std::nullopt) << what;
    EXPECT_EQ(check_arguments(limit.command, args_with(limit.argument, limit.max_bytes + 1)),
              "invalid args `" + shown(limit.argument) + "` for command `" + std::string(limit.command) +
                  "`: too long: " + std::to_string(limit.max_bytes + 1) + " bytes, at most " +
                  std::to_string(limit.max_bytes))
        << what;
  }
}

TEST(BridgeLimits, CapsFitWhatEachArgumentIsFor) {
  struct Case {
    std::string_view command;
    std::string_view argument;
    std::size_t max_bytes;
  };
  for (const Case& c : {
           Case{"window.set_title", "title", 1024},
           Case{"secure_store_get", "key", 1024},
           Case{"secure_store_set", "key", 1024},
           Case{"secure_store_set", "value", 64 * 1024},
           Case{"secure_store_delete", "key", 1024},
           Case{"secure_store_delete_keys", "keys[]", 1024},
           Case{"fs.read_file", "path", 4096},
           Case{"fs.write_text_file", "text", 256u << 20},
           Case{"fs.write_file", "data", MAX_CONTENT_BASE64},
           // Not in the table: the default.
           Case{"window.set_title", "subtitle", 64 * 1024},
           Case{"get_device_info", "anything", 64 * 1024},
       }) {
    EXPECT_EQ(string_limit(c.command, c.argument), c.max_bytes) << c.command << ' ' << c.argument;
  }
  // base64 of the largest content, and a message that holds it.
  EXPECT_EQ(MAX_CONTENT_BASE64, 357913944u);
  EXPECT_GT(MAX_MESSAGE_BYTES, MAX_CONTENT_BASE64 + 4096);
}

TEST(BridgeLimits, StringsTheTableDoesNotNameGetTheDefaultCap) {
  const json nested = {{"options", {{"labels", {"ok", std::string(DEFAULT_STRING_BYTES + 1, 'x')}}}}};
  EXPECT_EQ(check_arguments("dialog.message", nested),
            "invalid args `options.labels[1]` for command `dialog.message`: too long: 65537 bytes, at most 65536");
  EXPECT_EQ(check_arguments("unknown.command", {{"x", std::string(DEFAULT_STRING_BYTES, 'x')}}), std::nullopt);
  const json long_name = {{std::string(DEFAULT_STRING_BYTES + 1, 'n'), 1}};
  EXPECT_EQ(check_arguments("window.set_title", long_name),
            "invalid args for command `window.set_title`: an argument name is too long: 65537 bytes, at most 65536");
  // Numbers, booleans and null carry no text to cap.
  EXPECT_EQ(check_arguments("window.set_size", {{"width", 1e300}, {"height", nullptr}, {"x", true}}), std::nullopt);
}

TEST(BridgeLimits, MessageSizeAtTheCapAndPast) {
  EXPECT_EQ(check_message_size(MAX_MESSAGE_BYTES), std::nullopt);
  EXPECT_EQ(check_message_size(MAX_MESSAGE_BYTES + 1),
            "bridge message too long: 402653185 bytes, at most 402653184");
  EXPECT_EQ(check_message_size(0), std::nullopt);
}

std::string nested_args(int levels) {
  // The argument object is level 1; each array inside adds one.
  std::string text = R"({"cmd":"dialog.open","args":{"filters":)";
  for (int i = 1; i < levels; ++i) text += '[';
  text += "1";
  for (int i = 1; i < levels; ++i) text += ']';
  return text + "}}";
}

TEST(BridgeLimits, NestingAtTheCapPassesAndOneLevelMoreIsRefused) {
  auto at_cap = parse_bridge_message(nested_args(MAX_ARGUMENT_DEPTH));
  ASSERT_TRUE(at_cap) << at_cap.error();
  EXPECT_EQ(check_arguments(at_cap.value().command, at_cap.value().args), std::nullopt);

  auto past = parse_bridge_message(nested_args(MAX_ARGUMENT_DEPTH + 1));
  ASSERT_FALSE(past);
  EXPECT_EQ(past.error(), "invalid args for command `dialog.open`: nested deeper than 64 levels");

  // Far deeper than any stack would take, with objects as well as arrays.
  std::string deep = R"({"cmd":"x","args":{"a":)";
  for (int i = 0; i < 1000000; ++i) deep += R"({"b":[)";
  deep += "0";
  for (int i = 0; i < 1000000; ++i) deep += "]}";
  deep += "}}";
  auto far = parse_bridge_message(deep);
  ASSERT_FALSE(far);
  EXPECT_EQ(far.error(), "invalid args for command `x`: nested deeper than 64 levels");

  // A tree built some other way is still held to the cap by the argument check.
  json value = 1;
  for (int i = 0; i < MAX_ARGUMENT_DEPTH; ++i) value = json::array({value});
  EXPECT_EQ(check_arguments("x", {{"a", value}}), "invalid args for command `x`: nested deeper than 64 levels");
}

}  // namespace
}  // namespace varnel::shell
