#pragma once
// Where a page call goes: the host's own commands first, then the commands of
// the registered capabilities; anything else is an unknown command.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capability.h"
#include "command_dispatch.h"

namespace varnel::shell {

// The host's command dispatcher: answers and returns true for its own names,
// returns false and answers nothing for any other.
using InvokeHandler = std::function<bool(Invocation& invocation)>;

class CommandRouter {
 public:
  CommandRouter() = default;

  // Fails when two capabilities register the same command name.
  static Result<void> check(const std::vector<Capability>& capabilities);

  CommandRouter(InvokeHandler host_commands, const std::vector<Capability>& capabilities);

  // Answers the invocation exactly once.
  void route(const CallContext& call, Invocation& invocation) const;

  bool has_capability_command(std::string_view name) const;

 private:
  InvokeHandler host_commands_;
  std::map<std::string, CapabilityCommand, std::less<>> capability_commands_;
};

// "unknown command `<name>`"
std::string unknown_command_error(std::string_view name);

}  // namespace varnel::shell
