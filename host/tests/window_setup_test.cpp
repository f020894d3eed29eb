/*
 * Builds the application menu and walks it through the GMenuModel interface, from the bar to
 * submenus to sections to items, comparing the labels with a table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/gobject_ptr.h"
#include "shell/window_setup.h"

namespace varnel::shell {
namespace {

// With the "s" format the label is a newly allocated copy, freed here. An item without a label
// leaves the pointer null and yields an empty string.
std::string label_of(GMenuModel* model, int index) {
  gchar* label = nullptr;
  g_menu_model_get_item_attribute(model, index, G_MENU_ATTRIBUTE_LABEL, "s", &label);
  std::string text = label ? label : "";
  g_free(label);
  return text;
}

// The submenu's items, sections joined with "|" between them.
std::vector<std::string> items_of(GMenuModel* submenu) {
  std::vector<std::string> items;
  for (int s = 0; s < g_menu_model_get_n_items(submenu); ++s) {
    if (s > 0) items.push_back("|");
    // The link lookup returns a new reference, which the smart pointer releases on each pass.
    GObjectPtr<GMenuModel> section(g_menu_model_get_item_link(submenu, s, G_MENU_LINK_SECTION));
    for (int i = 0; i < g_menu_model_get_n_items(section.get()); ++i) items.push_back(label_of(section.get(), i));
  }
  return items;
}

TEST(AppMenu, ThreeSubmenusOfStandardItems) {
  GObjectPtr<GMenu> menu(build_app_menu("Varnel"));
  GMenuModel* bar = G_MENU_MODEL(menu.get());
  // Stops here on a different count, since the loop below uses three fixed indexes.
  ASSERT_EQ(g_menu_model_get_n_items(bar), 3);
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"Varnel", {"About", "|", "Hide", "Hide Others", "Show All", "|", "Quit"}},
      {"Edit", {"Undo", "Redo", "|", "Cut", "Copy", "Paste", "Select All"}},
      {"Window", {"Minimize", "|", "Close Window"}},
  };
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(label_of(bar, i), expected[i].first);
    GObjectPtr<GMenuModel> submenu(g_menu_model_get_item_link(bar, i, G_MENU_LINK_SUBMENU));
    ASSERT_TRUE(submenu);
    EXPECT_EQ(items_of(submenu.get()), expected[i].second) << expected[i].first;
  }
}

}  // namespace
}  // namespace varnel::shell
