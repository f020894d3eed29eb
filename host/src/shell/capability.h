#pragma once
// A capability of the shell (dialogs, file system, clipboard, ...) and the
// commands through which the page reaches it.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command_dispatch.h"
#include "shell/result.h"

namespace varnel::shell {

class Application;

// Who is calling: the application (never null in a running application) and
// the label of the window whose page made the call.
struct CallContext {
  Application* app;
  std::string_view window_label;
};

// Runs one command of a capability and answers through the invocation
// (resolve, resolve_json or reject), exactly once.
using CapabilityCommand = std::function<void(const CallContext& call, Invocation& invocation)>;

// Prepares a capability once the application exists, before its windows are
// created; fails with what went wrong.
using CapabilityInit = std::function<Result<void>(Application& app)>;

struct Capability {
  std::string name;
  // Command names as the page calls them, matched byte for byte.
  std::vector<std::pair<std::string, CapabilityCommand>> commands;
  CapabilityInit init;

  Capability& command(std::string command_name, CapabilityCommand handler) {
    commands.emplace_back(std::move(command_name), std::move(handler));
    return *this;
  }
};

}  // namespace varnel::shell
