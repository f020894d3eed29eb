/*
 * Checks how window state records are turned into JSON, read back and kept in a file, and how a
 * bit mask decides which properties take part. The tests share one sample record and differ in the
 * mask or in the file contents.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "host_capabilities.h"
#include "shell/capabilities/window_state.h"

namespace varnel::shell::caps {
namespace {
namespace fs = std::filesystem;

// decorated is false, the opposite of what reading gives when its bit is masked out, so a leak
// through the mask would show.
WindowStateRecord sample() {
  WindowStateRecord s;
  s.width = 1500, s.height = 950, s.x = 40, s.y = 60;
  s.maximized = true, s.visible = true, s.decorated = false, s.fullscreen = true;
  return s;
}

TEST(WindowState, MaskKeepsEverythingButDecorations) {
  // All six bits make 0x3f; leaving out the decorations bit 0x10 gives 0x2f.
  EXPECT_EQ(WINDOW_STATE_MASK, 0x2fu);
  EXPECT_EQ(WINDOW_STATE_MASK, WINDOW_STATE_PERSISTED);
  const auto json = window_state_to_json(sample(), WINDOW_STATE_MASK);
  for (const char* key : {"width", "height", "x", "y", "maximized", "visible", "fullscreen"}) {
    EXPECT_TRUE(json.contains(key)) << key;
  }
  EXPECT_FALSE(json.contains("decorated"));
}

TEST(WindowState, EachBitGuardsItsProperties) {
  using namespace state_flags;
  const struct {
    uint32_t bit;
    std::vector<const char*> keys;
  } table[] = {
      {SIZE, {"width", "height"}}, {POSITION, {"x", "y"}},      {MAXIMIZED, {"maximized"}},
      {VISIBLE, {"visible"}},      {DECORATIONS, {"decorated"}}, {FULLSCREEN, {"fullscreen"}},
  };
  for (const auto& row : table) {
    const auto json = window_state_to_json(sample(), row.bit);
    // The count together with the key checks shows that a bit writes its own properties and no
    // others.
    EXPECT_EQ(json.size(), row.keys.size()) << row.bit;
    for (const char* key : row.keys) EXPECT_TRUE(json.contains(key)) << key;
  }
}

TEST(WindowState, ReadingIgnoresPropertiesOutsideTheMask) {
  // Written with all six bits, so decorated is present in the JSON and it is the reading side that
  // has to ignore it.
  const auto all = window_state_to_json(sample(), 0x3f);
  const auto back = window_state_from_json(all, WINDOW_STATE_MASK);
  EXPECT_EQ(back.width, 1500);
  EXPECT_EQ(back.y, 60);
  EXPECT_TRUE(back.maximized);
  EXPECT_TRUE(back.fullscreen);
  EXPECT_TRUE(back.decorated);  // saved as false, but decorations are not restored
}

TEST(WindowState, FileRoundTripAndDamagedFile) {
  const fs::path dir = fs::temp_directory_path() / ("varnel-wstate-" + std::to_string(getpid()));
  const fs::path file = dir / "config" / ".window-state.json";
  // The folder does not exist when the write starts, so write_window_states has to create the
  // missing parents too.
  fs::remove_all(dir);
  ASSERT_TRUE(write_window_states(file, {{"main", sample()}}, WINDOW_STATE_MASK));
  const auto states = read_window_states(file, WINDOW_STATE_MASK);
  ASSERT_EQ(states.count("main"), 1u);
  EXPECT_EQ(states.at("main").x, 40);
  EXPECT_EQ(states.at("main").height, 950);

  // JSON that breaks off gives an empty map instead of an error. The temporary stream closes at
  // the end of the statement, so the text is on disk before the read.
  std::ofstream(file) << "{\"main\": {\"width\": \"wide\", \"x\": 5";
  EXPECT_TRUE(read_window_states(file, WINDOW_STATE_MASK).empty());
  // Well-formed this time: one bad property does not discard the rest of the record.
  std::ofstream(file) << "{\"main\": {\"width\": \"wide\", \"x\": 5}}";
  const auto partial = read_window_states(file, WINDOW_STATE_MASK);
  EXPECT_EQ(partial.at("main").width, 0);  // a wrong type keeps the default
  EXPECT_EQ(partial.at("main").x, 5);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace varnel::shell::caps
