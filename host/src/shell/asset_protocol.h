#pragma once
// Serves the page from the compiled-in asset table under app://localhost.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include <webkit2/webkit2.h>

#include "embedded_assets.h"

namespace varnel::shell {

struct AssetResponse {
  unsigned status;  // 200, 404 for a path without an entry, 500 for a damaged body
  std::string_view content_type;
  std::vector<std::uint8_t> body;
};

// The answer to one request: exact-path lookup, decompressed anew every time.
AssetResponse answer_asset_request(const AssetTable& assets, std::string_view uri);

// Answers a request below app://localhost/.host/ (see content_request.h).
using HostRequestHandler = std::function<void(WebKitURISchemeRequest* request)>;

// Registers the app scheme on the context, as a secure and CORS-enabled scheme: the assets,
// and the host's own requests through `host_requests`. `assets` must outlive the context.
void register_asset_protocol(WebKitWebContext* context, const AssetTable& assets, HostRequestHandler host_requests);

}  // namespace varnel::shell
