/*
 * Drives one command dispatcher with hand-built invocations and checks which answers come back.
 * The helper call() wires the answer callbacks to a record, dispatches, and runs the main loop
 * until the first answer if the command was taken. The tests then compare that record with what
 * they expect: refused names, the key order of text records, the fallback to a JSON value, and the
 * exact wording of argument errors. The last two tests build invocations themselves, since they
 * need absent or throwing callbacks.
 */
#include "command_dispatch.h"
#include "main_loop_wait.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace varnel {
namespace {

using nlohmann::json;

// Keeps each kind of answer in a list of its own. As count() sums all three, a count of 1 together
// with one entry in a given list shows that no other callback was called and none was called
// twice.
struct Answers {
  bool dispatched = false;
  std::vector<std::string> resolved_text;
  std::vector<json> resolved;
  std::vector<std::string> rejected;
  size_t count() const { return resolved_text.size() + resolved.size() + rejected.size(); }
};

// Built at the first call and shared by the tests of this process, so whatever state the
// dispatcher keeps carries over from one test to the next.
HostCommands& commands() {
  static HostCommands instance;
  return instance;
}

// Dispatches and waits for the answer of a dispatched call, which may come later on the main loop.
Answers call(const std::string& command, json args = json::object(), bool text_answers = true) {
  // The callbacks below write into this local by reference, which is why the wait for an answer
  // has to come before the return.
  Answers answers;
  Invocation invocation;
  invocation.command = command;
  invocation.args = std::move(args);
  invocation.resolve = [&](const json& value) { answers.resolved.push_back(value); };
  invocation.reject = [&](const std::string& error) { answers.rejected.push_back(error); };
  // With text_answers false, resolve_json stays unset and a successful command has only resolve to
  // answer through.
  if (text_answers) {
    invocation.resolve_json = [&](const std::string& text) { answers.resolved_text.push_back(text); };
  }
  answers.dispatched = commands().dispatch_command(invocation);
  // A call that was not dispatched gets no answer, so waiting for one would have nothing to end
  // it.
  if (answers.dispatched) testing_support::run_main_loop_until([&] { return answers.count() > 0; });
  return answers;
}

// Uses ordered_json because it keeps keys in the order of the text; plain json sorts them by name
// and would hide a wrong order.
std::vector<std::string> keys_of(const std::string& text) {
  std::vector<std::string> keys;
  const auto record = nlohmann::ordered_json::parse(text);
  for (auto it = record.begin(); it != record.end(); ++it) keys.push_back(it.key());
  return keys;
}

TEST(CommandDispatch, OnlyTheExactNamesAreDispatched) {
  // The explicit length of 16 keeps the NUL after the 15 characters of get_device_info. Built from
  // the bare literal, the string would end before it and equal the valid name.
  const std::string refused[] = {
      "Secure_store_get", "secure_store_get ", " secure_store_get", "SECURE_STORE_GET", "Get_device_info",
      "get_device_info\n", std::string("get_device_info\0", 16), "get-device-info", "", "open_file",
  };
  for (const std::string& name : refused) {
    // The arguments hold the key that secure_store_get requires, so a refusal can only be due to
    // the name.
    const Answers answers = call(name, {{"key", "k"}});
    EXPECT_FALSE(answers.dispatched) << '"' << name << '"';
    EXPECT_EQ(answers.count(), 0u) << '"' << name << '"';
  }
}

TEST(CommandDispatch, InformationCommandsAnswerRecordsWithOrderedKeys) {
  struct Case {
    const char* command;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"get_device_info", {"deviceName", "osName", "appVersion"}},
      {"get_hardware_info", {"totalMemoryMb", "cpuBrand", "cpuCores"}},
      {"check_app_location", {"ok", "reason", "path"}},
  };
  for (const Case& c : cases) {
    // Arguments are not needed and extra ones are ignored.
    const Answers answers = call(c.command, {{"unused", 1}});
    EXPECT_TRUE(answers.dispatched) << c.command;
    // Must be an ASSERT, as the lines below read element 0 and an empty list has none.
    ASSERT_EQ(answers.resolved_text.size(), 1u) << c.command;
    EXPECT_EQ(answers.count(), 1u) << c.command;
    EXPECT_EQ(keys_of(answers.resolved_text[0]), c.keys) << c.command;
  }
  EXPECT_EQ(json::parse(call("get_device_info").resolved_text.at(0))["appVersion"], "4.1.6");
}

// Null arguments do for a command that needs none. The same record arrives here as a JSON value
// instead of text.
TEST(CommandDispatch, WithoutTextAnswerTheValueGoesToResolve) {
  const Answers answers = call("check_app_location", nullptr, false);
  ASSERT_EQ(answers.resolved.size(), 1u);
  EXPECT_EQ(answers.resolved[0]["ok"], true);
  EXPECT_TRUE(answers.resolved[0]["reason"].is_null());
}

// A known name with bad arguments still counts as dispatched; the error arrives through reject.
// Null arguments are treated like an empty object, so both give the missing key error. Array
// elements are counted from 0: in {"a", nullptr, "c"} the null is element 1.
TEST(CommandDispatch, InvalidArgumentsNameTheArgumentAndTheCommand) {
  struct Case {
    const char* command;
    json args;
    std::string error;
  };
  const Case cases[] = {
      {"secure_store_get", json::object(),
       "invalid args `key` for command `secure_store_get`: missing required key key"},
      {"secure_store_get", nullptr, "invalid args `key` for command `secure_store_get`: missing required key key"},
      {"secure_store_get", {{"key", 5}},
       "invalid args `key` for command `secure_store_get`: invalid type: integer, expected a string"},
      {"secure_store_get", {{"Key", "k"}},
       "invalid args `key` for command `secure_store_get`: missing required key key"},
      {"secure_store_set", {{"value", "v"}},
       "invalid args `key` for command `secure_store_set`: missing required key key"},
      {"secure_store_set", {{"key", "k"}, {"value", nullptr}},
       "invalid args `value` for command `secure_store_set`: invalid type: null, expected a string"},
      {"secure_store_set", {{"key", "k"}, {"value", {{"nested", true}}}},
       "invalid args `value` for command `secure_store_set`: invalid type: object, expected a string"},
      {"secure_store_delete", {{"key", true}},
       "invalid args `key` for command `secure_store_delete`: invalid type: boolean, expected a string"},
      {"secure_store_delete", {{"key", 1.5}},
       "invalid args `key` for command `secure_store_delete`: invalid type: floating point, expected a string"},
      {"secure_store_delete_keys", json::object(),
       "invalid args `keys` for command `secure_store_delete_keys`: missing required key keys"},
      {"secure_store_delete_keys", {{"keys", "k"}},
       "invalid args `keys` for command `secure_store_delete_keys`: invalid type: string, expected an array of "
       "strings"},
      {"secure_store_delete_keys", {{"keys", {"a", nullptr, "c"}}},
       "invalid args `keys` for command `secure_store_delete_keys`: invalid type: null, expected a string (element "
       "1)"},
  };
  for (const Case& c : cases) {
    const Answers answers = call(c.command, c.args);
    EXPECT_TRUE(answers.dispatched) << c.command << ' ' << c.args.dump();
    EXPECT_EQ(answers.count(), 1u) << c.command << ' ' << c.args.dump();
    ASSERT_EQ(answers.rejected.size(), 1u) << c.command << ' ' << c.args.dump();
    EXPECT_EQ(answers.rejected[0], c.error);
  }
}

// The first command would succeed and the second lacks its key, so both the resolve and the reject
// path run with no callback set.
TEST(CommandDispatch, AnswersWithoutCallbacksDoNotCrash) {
  Invocation invocation;
  invocation.command = "get_hardware_info";
  EXPECT_TRUE(commands().dispatch_command(invocation));
  invocation.command = "secure_store_get";
  invocation.args = json::object();
  EXPECT_TRUE(commands().dispatch_command(invocation));
}

// The inner EXPECT_TRUE also checks that the call is still reported as dispatched although its
// callback threw.
TEST(CommandDispatch, AThrowingAnswerDoesNotEscape) {
  Invocation invocation;
  invocation.command = "get_device_info";
  invocation.resolve_json = [](const std::string&) { throw std::runtime_error("page went away"); };
  EXPECT_NO_THROW(EXPECT_TRUE(commands().dispatch_command(invocation)));
}

}  // namespace
}  // namespace varnel
