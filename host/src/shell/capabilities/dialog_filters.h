#pragma once
// File dialog filters that match an extension in any letter case: GTK's glob patterns are
// case-sensitive, and files named "SHELF.TARVO4" or "photo.JPG" must show too.

#include <string>
#include <string_view>
#include <vector>

#include <gtk/gtk.h>

namespace varnel::shell::caps {

// "*." + the extension with every ASCII letter as a [xX] class; glob characters in it are taken
// literally. "*" stays the pattern for every file.
std::string any_case_pattern(std::string_view extension);

// A new (floating) filter with one pattern per extension; the file chooser takes it over.
GtkFileFilter* new_any_case_filter(const std::string& name, const std::vector<std::string>& extensions);

}  // namespace varnel::shell::caps
