/*
 * Turns each row of HOST_CAPABILITIES into a named shell capability, in table order, then passes
 * the whole list to attach_commands; a row's role is not copied.
 */
#include "host_capabilities.h"

#include <string>

#include "shell/capabilities/services.h"

namespace varnel {

std::vector<shell::Capability> host_capabilities() {
  std::vector<shell::Capability> capabilities;
  capabilities.reserve(HOST_CAPABILITIES.size());
  for (const CapabilitySpec& spec : HOST_CAPABILITIES) {
    shell::Capability capability;
    capability.name = std::string(spec.name);
    capabilities.push_back(std::move(capability));
  }
  shell::caps::attach_commands(capabilities);
  return capabilities;
}

}  // namespace varnel
