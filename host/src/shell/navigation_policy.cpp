/*
 * Decides what happens to navigation and new-window requests of the web view.
 * install_navigation_policy connects the signal handlers; on_decide_policy then collects the
 * address, the kind of request and whether the user asked for it, has judge_navigation choose a
 * verdict and carries it out on WebKit's decision object. No state is kept between requests.
 */
#include "navigation_policy.h"

#include <string>

#include "app_origin.h"
#include "gobject_ptr.h"

namespace varnel::shell {
namespace {

void open_externally(WebKitWebView* view, const char* uri) {
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
  // For a view outside any window GTK returns the topmost widget, not null, so the cast needs this
  // test; the address then opens without a parent window.
  GtkWindow* window = gtk_widget_is_toplevel(toplevel) ? GTK_WINDOW(toplevel) : nullptr;
  GError* raw = nullptr;
  if (!gtk_show_uri_on_window(window, uri, GDK_CURRENT_TIME, &raw)) {
    GErrorPtr error(raw);
    g_warning("could not open %s: %s", uri, error ? error->message : "unknown error");
  }
}

gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;  // responses: WebKit's own handling
  }
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const bool user_initiated = webkit_navigation_action_is_user_gesture(action) ||
                              webkit_navigation_action_get_navigation_type(action) ==
                                  WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
  // A null address is judged as an empty one, because a string_view must not be built from null.
  switch (judge_navigation(uri != nullptr ? uri : "", type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION,
                           user_initiated)) {
    case NavigationVerdict::Allow:
      webkit_policy_decision_use(decision);
      break;
    case NavigationVerdict::OpenExternally:
      webkit_policy_decision_ignore(decision);
      open_externally(view, uri);
      break;
    case NavigationVerdict::Refuse:
      webkit_policy_decision_ignore(decision);
      break;
  }
  // TRUE tells WebKit that the decision is already made and stops further handlers.
  return TRUE;
}

// The view never opens a second view; new-window requests were judged above.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

}  // namespace

// The own origin is tested first: such a page loads in place, but is refused when it asks for a
// new window. An external address needs the user's action, so a script that redirects by itself
// gets Refuse.
NavigationVerdict judge_navigation(std::string_view uri, bool new_window, bool user_initiated) {
  if (is_app_origin(uri)) return new_window ? NavigationVerdict::Refuse : NavigationVerdict::Allow;
  if (is_external_uri(uri) && user_initiated) return NavigationVerdict::OpenExternally;
  return NavigationVerdict::Refuse;
}

void install_navigation_policy(WebKitWebView* view) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
}

}  // namespace varnel::shell
