/*
 * Checks the file dialog filters that ignore letter case, first as pattern text and then by asking
 * GTK whether a filter accepts given file names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/capabilities/dialog_filters.h"
#include "shell/gobject_ptr.h"

namespace varnel::shell::caps {
namespace {

// Letters become a pair of both cases, while digits, dots and underscores stay. The glob signs *,
// ? and [ are bracketed to match themselves, except that an extension of just "*" stays a
// wildcard.
TEST(DialogFilters, PatternsSpellEveryLetterInBothCases) {
  const struct {
    std::string extension;
    std::string pattern;
  } table[] = {
      {"tarvo4", "*.[tT][aA][rR][vV][oO]4"},
      {"JPG", "*.[jJ][pP][gG]"},
      {"tarvo_std.json", "*.[tT][aA][rR][vV][oO]_[sS][tT][dD].[jJ][sS][oO][nN]"},
      {"*", "*"},
      {"a*b?[", "*.[aA][*][bB][?][[]"},
      {"", "*."},
  };
  for (const auto& row : table) EXPECT_EQ(any_case_pattern(row.extension), row.pattern) << row.extension;
}

// The contains flags tell GTK which fields of the info are filled in; here that is the display
// name alone.
bool shows(GtkFileFilter* filter, const char* name) {
  GtkFileFilterInfo info{};
  info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
  info.display_name = name;
  return gtk_file_filter_filter(filter, &info);
}

TEST(DialogFilters, FiltersShowFilesWhateverTheCaseOfTheirExtension) {
  // A new filter has a floating reference; g_object_ref_sink turns it into an owned one for the
  // pointer to release.
  GObjectPtr<GtkFileFilter> filter(
      GTK_FILE_FILTER(g_object_ref_sink(new_any_case_filter("Project", {"tarvo4", "tarvo_std.json", "a*b"}))));
  EXPECT_STREQ(gtk_file_filter_get_name(filter.get()), "Project");
  const struct {
    const char* name;
    bool shown;
  } table[] = {
      {"shelf.tarvo4", true},
      {"SHELF.TARVO4", true},
      {"Shelf.Tarvo4", true},
      {"set.TARVO_STD.JSON", true},
      {"set.json", false},
      {"shelf.tarvo", false},
      {"shelf.tarvo4.bak", false},
      {"x.a*b", true},
      {"x.aXb", false},
  };
  for (const auto& row : table) EXPECT_EQ(shows(filter.get(), row.name), row.shown) << row.name;

  GObjectPtr<GtkFileFilter> all(GTK_FILE_FILTER(g_object_ref_sink(new_any_case_filter("All", {"*"}))));
  EXPECT_TRUE(shows(all.get(), "anything.at.ALL"));
}

}  // namespace
}  // namespace varnel::shell::caps
