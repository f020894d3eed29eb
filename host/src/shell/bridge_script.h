#pragma once
// The script that gives the page its side of the bridge, `window.__VARNEL_HOST__`.

#include <string>
#include <string_view>

namespace varnel::shell {

// Name of the script message handler the page posts its calls to.
inline constexpr std::string_view BRIDGE_HANDLER = "varnelHost";
// Global function through which the host delivers events to the page's listeners.
inline constexpr std::string_view EVENT_DISPATCH_FUNCTION = "__VARNEL_HOST_EVENT__";

// The document-start script. `token` is the secret that each call carries, so
// that only this script (and not a frame of another origin) can be heard.
std::string bridge_script(std::string_view token);

// A fresh random token (hex text).
std::string new_bridge_token();

// A script that hands `payload_json` to the listeners of `event`.
std::string event_dispatch_script(std::string_view event, std::string_view payload_json);

}  // namespace varnel::shell
