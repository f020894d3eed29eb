#pragma once
// Keeps the web view on the application's own origin; links to the web and to
// mail open with the system's handler instead.

#include <string_view>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace varnel::shell {

enum class NavigationVerdict {
  Allow,           // our own page, in the same view
  OpenExternally,  // cancelled here, handed to the system handler
  Refuse,          // cancelled
};

// `new_window`: the page asked for another window or tab.
// `user_initiated`: the user clicked a link or otherwise asked for it.
NavigationVerdict judge_navigation(std::string_view uri, bool new_window, bool user_initiated);

// Applies the verdicts to every navigation and new-window request of `view`.
void install_navigation_policy(WebKitWebView* view);

}  // namespace varnel::shell
