#pragma once
// The shell capabilities the host registers, in their fixed order.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "shell/capability.h"

namespace varnel {

// Window properties that the window-state capability can persist.
namespace window_state {
inline constexpr std::uint32_t SIZE = 0x01;
inline constexpr std::uint32_t POSITION = 0x02;
inline constexpr std::uint32_t MAXIMIZED = 0x04;
inline constexpr std::uint32_t VISIBLE = 0x08;
inline constexpr std::uint32_t DECORATIONS = 0x10;
inline constexpr std::uint32_t FULLSCREEN = 0x20;
}  // namespace window_state

// Everything but the decorations.
inline constexpr std::uint32_t WINDOW_STATE_PERSISTED = window_state::SIZE | window_state::POSITION |
                                                        window_state::MAXIMIZED | window_state::VISIBLE |
                                                        window_state::FULLSCREEN;
static_assert(WINDOW_STATE_PERSISTED == 0x2f);

struct CapabilitySpec {
  std::string_view name;
  std::string_view role;
};

inline constexpr std::array<CapabilitySpec, 9> HOST_CAPABILITIES{{
    {"dialogs", "native message, open and save dialogs"},
    {"file-system", "file system access, limited to the page's scope"},
    {"opener", "opening a path or address with the system's handler"},
    {"clipboard", "clipboard text and images"},
    {"window-decoration", "places the title-bar buttons by an inset"},
    {"window-state", "persists size, position, maximized, visible and full screen"},
    {"command-line", "parses the command line by the context's argument table"},
    {"updater", "self-updater with the context's endpoint and public key"},
    {"process", "process relaunch"},
}};

// One capability per row of HOST_CAPABILITIES, in that order, with its commands.
std::vector<shell::Capability> host_capabilities();

}  // namespace varnel
