/*
 * Feeds literal inputs to the shell's URI checks, navigation rules, bridge message parser, command
 * router and command-line parser, and compares what comes back. The parser tests are plain text
 * in, value or error out. The routing test instead builds a router from a host dispatcher and a
 * capability, then passes it invocations whose callbacks append to local vectors. Nothing is
 * shared between tests, so they can run in any order.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "command_dispatch.h"
#include "shell/app_origin.h"
#include "shell/bridge.h"
#include "shell/command_line.h"
#include "shell/command_router.h"
#include "shell/navigation_policy.h"

namespace varnel::shell {
namespace {

using nlohmann::json;

// The host must equal localhost as a whole, ignoring case: the localhostx and
// localhost.evil.example rows would pass a mere prefix test. A user name or a port in front of or
// behind the right host also makes the URI foreign, as does any other scheme.
TEST(AppOrigin, OnlyAppLocalhostIsOurOwn) {
  struct Case {
    std::string_view uri;
    bool own;
  };
  for (const Case& c : {
           Case{"app://localhost/index.html", true},
           Case{"app://localhost/", true},
           Case{"app://localhost", true},
           Case{"app://localhost/assets/x.js?v=2#a", true},
           Case{"app://LOCALHOST/index.html", true},
           Case{"app://localhost.evil.example/index.html", false},
           Case{"app://localhostx/", false},
           Case{"app://evil.example/", false},
           Case{"app://user@localhost/", false},
           Case{"app://localhost:1234/", false},
           Case{"http://localhost/index.html", false},
           Case{"https://localhost/", false},
           Case{"about:blank", false},
           Case{"file:///index.html", false},
           Case{"data:text/html,hi", false},
           Case{"", false},
           Case{"not a uri", false},
       }) {
    EXPECT_EQ(is_app_origin(c.uri), c.own) << c.uri;
  }
}

TEST(AppOrigin, PathsAreDecodedAndWithoutQuery) {
  // Both the query and the fragment are cut off, leaving just the path.
  EXPECT_EQ(app_path("app://localhost/index.html?x=1#y"), "/index.html");
  EXPECT_EQ(app_path("app://localhost/fonts/a%20b.ttf"), "/fonts/a b.ttf");
  // A URI without a path yields the root, while a foreign host yields nullopt, so callers can tell
  // the two apart.
  EXPECT_EQ(app_path("app://localhost"), "/");
  EXPECT_EQ(app_path("app://other/index.html"), std::nullopt);
  EXPECT_EQ(app_url("index.html"), "app://localhost/index.html");
}

// Three inputs decide the verdict. Our own page loads in the same window even without a user
// action, but is refused a new window even with one. Web and mailto links leave for an external
// program when the user flag is set and are refused otherwise; the other schemes are refused
// despite the flag.
TEST(NavigationPolicy, StaysOnItsOwnOrigin) {
  using V = NavigationVerdict;
  struct Case {
    std::string_view uri;
    bool new_window;
    bool user;
    V verdict;
  };
  for (const Case& c : {
           Case{"app://localhost/index.html", false, false, V::Allow},
           Case{"app://localhost/index.html", true, true, V::Refuse},
           Case{"https://example.com/manual", false, true, V::OpenExternally},
           Case{"http://example.com/", true, true, V::OpenExternally},
           Case{"mailto:someone@example.com", false, true, V::OpenExternally},
           Case{"https://example.com/", false, false, V::Refuse},
           Case{"https://example.com/", true, false, V::Refuse},
           Case{"file:///etc/passwd", false, true, V::Refuse},
           Case{"app://elsewhere/index.html", false, true, V::Refuse},
           Case{"about:blank", false, true, V::Refuse},
           Case{"javascript:alert(1)", false, true, V::Refuse},
           Case{"ftp://example.com/", false, true, V::Refuse},
       }) {
    EXPECT_EQ(judge_navigation(c.uri, c.new_window, c.user), c.verdict) << c.uri;
  }
}

TEST(BridgeMessage, ParsesCommandAndArguments) {
  auto call = parse_bridge_message(R"({"token":"t","cmd":"secure_store_get","args":{"key":"k"}})");
  // Asserting here stops the test before value() is read from a failed parse.
  ASSERT_TRUE(call) << call.error();
  EXPECT_EQ(call.value().token, "t");
  EXPECT_EQ(call.value().command, "secure_store_get");
  EXPECT_EQ(call.value().args, json({{"key", "k"}}));

  // Only cmd is needed: absent args become an empty object and an absent token becomes an empty
  // string, so a missing token is not a parse error.
  auto bare = parse_bridge_message(R"({"cmd":"get_device_info"})");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare.value().args, json::object());
  EXPECT_EQ(bare.value().token, "");
}

TEST(BridgeMessage, RefusesMalformedMessages) {
  // The last two rows are valid JSON objects, one lacking cmd and one with a number in its place.
  for (std::string_view text : {"", "not json", "[]", "\"cmd\"", R"({"args":{}})", R"({"cmd":3})"}) {
    EXPECT_FALSE(parse_bridge_message(text)) << text;
  }
  auto array_args = parse_bridge_message(R"({"cmd":"secure_store_get","args":["k"]})");
  ASSERT_FALSE(array_args);
  // The error quotes the command, so cmd has to be read before args is judged.
  EXPECT_EQ(array_args.error(), "invalid args for command `secure_store_get`: the arguments must be a JSON object");
}

// Records the replies to one invocation. It must outlive that invocation, whose callbacks hold a
// reference to it.
struct Answers {
  std::vector<std::string> resolved;
  std::vector<std::string> rejected;
};

Invocation invocation_for(const std::string& command, Answers& answers, json args = json::object()) {
  Invocation invocation;
  invocation.command = command;
  invocation.args = std::move(args);
  // The value is dumped to text here, while resolve_json stores its text untouched, so both kinds
  // of success end up as JSON text in one list.
  invocation.resolve = [&answers](const json& value) { answers.resolved.push_back(value.dump()); };
  invocation.resolve_json = [&answers](const std::string& text) { answers.resolved.push_back(text); };
  invocation.reject = [&answers](const std::string& error) { answers.rejected.push_back(error); };
  return invocation;
}

TEST(CommandRouter, HostCommandsThenCapabilitiesThenUnknown) {
  std::vector<std::string> capability_calls;
  Capability clipboard;
  clipboard.name = "clipboard";
  clipboard.command("clipboard_read_text", [&](const CallContext& call, Invocation& invocation) {
    capability_calls.push_back(std::string(call.window_label) + ":" + invocation.command);
    invocation.resolve_json(R"("text")");
  });
  // The list takes a copy of the capability, so its command has to be registered first. The copied
  // handler still refers to the same capability_calls vector.
  std::vector<Capability> capabilities{clipboard};
  HostCommands host_commands;
  CommandRouter router([&](Invocation& invocation) { return host_commands.dispatch_command(invocation); },
                       capabilities);
  const CallContext call{nullptr, "main"};

  Answers device;
  Invocation get_device = invocation_for("get_device_info", device);
  router.route(call, get_device);
  ASSERT_EQ(device.resolved.size(), 1u);
  EXPECT_TRUE(device.rejected.empty());
  // This is a text search, so it relies on compact JSON with no space after the colon.
  EXPECT_NE(device.resolved[0].find("\"appVersion\":\"4.1.6\""), std::string::npos);

  Answers clip;
  Invocation read = invocation_for("clipboard_read_text", clip);
  router.route(call, read);
  EXPECT_EQ(clip.resolved, std::vector<std::string>{R"("text")"});
  // A single entry shows that the handler ran once and that the earlier host command never reached
  // it.
  EXPECT_EQ(capability_calls, std::vector<std::string>{"main:clipboard_read_text"});

  // Names are matched exactly: another case, a trailing space or an empty name counts as unknown,
  // and the rejection quotes the name as given.
  for (std::string name : {"GET_DEVICE_INFO", "get_device_info ", "", "Clipboard_read_text", "nothing"}) {
    Answers unknown;
    Invocation call_unknown = invocation_for(name, unknown);
    router.route(call, call_unknown);
    EXPECT_TRUE(unknown.resolved.empty()) << name;
    EXPECT_EQ(unknown.rejected, std::vector<std::string>{"unknown command `" + name + "`"}) << name;
  }
}

TEST(CommandRouter, RefusesACommandRegisteredTwice) {
  Capability a;
  a.name = "a";
  a.command("same", [](const CallContext&, Invocation&) {});
  Capability b;
  b.name = "b";
  b.command("same", [](const CallContext&, Invocation&) {});
  // One capability passes the check alone; the clash appears once both are listed, and the error
  // names the shared command.
  EXPECT_TRUE(CommandRouter::check({a}));
  auto twice = CommandRouter::check({a, b});
  ASSERT_FALSE(twice);
  EXPECT_NE(twice.error().find("`same`"), std::string::npos);
}

TEST(CommandLine, AutomationSwitchAndFile) {
  // The arguments start after the program name, so an empty list is valid and means no switch and
  // no file.
  auto parse = [](std::vector<const char*> args) { return parse_command_line(args); };

  auto none = parse({});
  ASSERT_TRUE(none);
  EXPECT_FALSE(none.value().automation);
  EXPECT_FALSE(none.value().file.has_value());

  auto both = parse({"--automation", "/home/u/棚.tarvo4"});
  ASSERT_TRUE(both);
  EXPECT_TRUE(both.value().automation);
  EXPECT_EQ(both.value().file, "/home/u/棚.tarvo4");

  // A bare double dash ends the switches, so what follows is taken as a file name even though it
  // looks like one.
  auto dashed = parse({"--", "--automation"});
  ASSERT_TRUE(dashed);
  EXPECT_FALSE(dashed.value().automation);
  EXPECT_EQ(dashed.value().file, "--automation");

  auto unknown = parse({"--verbose"});
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error(), "unexpected argument '--verbose'");
  // At most one file is accepted.
  EXPECT_FALSE(parse({"a.tarvo4", "b.tarvo4"}));
}

}  // namespace
}  // namespace varnel::shell
