/*
 * Merges the commands of the capabilities into one map and sends each call to the host's handler
 * or to that map. The constructor does not look for duplicates; check does that separately and has
 * to be called by whoever builds the router.
 */
#include "command_router.h"

#include <set>

namespace varnel::shell {

// One set spans all capabilities, so a name repeated within a single capability fails as well.
Result<void> CommandRouter::check(const std::vector<Capability>& capabilities) {
  std::set<std::string, std::less<>> seen;
  for (const Capability& capability : capabilities) {
    for (const auto& [name, handler] : capability.commands) {
      if (!seen.insert(name).second) {
        return Failure{"command `" + name + "` of capability " + capability.name + " is registered twice"};
      }
    }
  }
  return {};
}

CommandRouter::CommandRouter(InvokeHandler host_commands, const std::vector<Capability>& capabilities)
    : host_commands_(std::move(host_commands)) {
  for (const Capability& capability : capabilities) {
    // emplace keeps the entry already there, so without check a duplicate name would silently go
    // to the first capability.
    for (const auto& [name, handler] : capability.commands) capability_commands_.emplace(name, handler);
  }
}

void CommandRouter::route(const CallContext& call, Invocation& invocation) const {
  // A default-constructed router has an empty handler, and calling that would throw.
  if (host_commands_ && host_commands_(invocation)) return;
  auto it = capability_commands_.find(invocation.command);
  if (it != capability_commands_.end()) {
    it->second(call, invocation);
    return;
  }
  invocation.reject(unknown_command_error(invocation.command));
}

bool CommandRouter::has_capability_command(std::string_view name) const {
  return capability_commands_.find(name) != capability_commands_.end();
}

std::string unknown_command_error(std::string_view name) {
  return "unknown command `" + std::string(name) + "`";
}

}  // namespace varnel::shell
