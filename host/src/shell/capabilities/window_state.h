#pragma once
// Window-state persistence: which properties are kept (a bit mask), the saved record per
// window label, and its file.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/result.h"

namespace varnel::shell::caps {

namespace state_flags {
inline constexpr uint32_t SIZE = 0x01;
inline constexpr uint32_t POSITION = 0x02;
inline constexpr uint32_t MAXIMIZED = 0x04;
inline constexpr uint32_t VISIBLE = 0x08;
inline constexpr uint32_t DECORATIONS = 0x10;
inline constexpr uint32_t FULLSCREEN = 0x20;
}  // namespace state_flags

// Size, position, maximized, visible and full screen; not the decorations.
inline constexpr uint32_t WINDOW_STATE_MASK = 0x2f;
inline constexpr const char* WINDOW_STATE_FILE = ".window-state.json";

struct WindowStateRecord {
  int width = 0, height = 0;  // the size when neither maximized nor full screen
  int x = 0, y = 0;
  bool maximized = false;
  bool visible = true;
  bool decorated = true;
  bool fullscreen = false;
};

// Only the properties of `mask` are written and read back; the others keep their defaults.
nlohmann::json window_state_to_json(const WindowStateRecord& state, uint32_t mask);
WindowStateRecord window_state_from_json(const nlohmann::json& json, uint32_t mask);

using WindowStates = std::map<std::string, WindowStateRecord>;
WindowStates read_window_states(const std::filesystem::path& file, uint32_t mask);
Result<void> write_window_states(const std::filesystem::path& file, const WindowStates& states,
                                               uint32_t mask);

}  // namespace varnel::shell::caps
