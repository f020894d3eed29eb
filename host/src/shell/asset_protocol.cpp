/*
 * Serves the app scheme to WebKit. A request whose path is a content request goes to the host
 * handler; the rest are looked up in the asset table, decompressed and returned with status, type
 * and body. An unknown path gives 404 and a failed decompression 500, both with an empty body, so
 * every asset request gets a response.
 */
#include "asset_protocol.h"

#include <string>

#include <libsoup/soup.h>

#include "app_origin.h"
#include "content_request.h"
#include "content_type.h"
#include "gobject_ptr.h"

namespace varnel::shell {
namespace {

// Lives as long as the scheme registration, which deletes it. The table is held by reference and
// must outlive the web context.
struct AppScheme {
  const AssetTable& assets;
  HostRequestHandler host_requests;
};

void on_app_request(WebKitURISchemeRequest* request, gpointer user_data) {
  const auto& scheme = *static_cast<const AppScheme*>(user_data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  // Host requests are split off before the asset lookup, and the handler then has to finish the
  // request itself.
  if (const auto path = app_path(uri); path && is_content_request_path(*path)) return scheme.host_requests(request);
  AssetResponse answer = answer_asset_request(scheme.assets, uri);

  // The body moves to the heap because WebKit reads the stream after this function has returned.
  // The GBytes owns the vector and deletes it with the last reference, which avoids copying the
  // asset.
  auto* body = new std::vector<std::uint8_t>(std::move(answer.body));
  GBytesPtr bytes(g_bytes_new_with_free_func(
      body->data(), body->size(), [](gpointer data) { delete static_cast<std::vector<std::uint8_t>*>(data); }, body));
  gsize length = g_bytes_get_size(bytes.get());
  auto stream = adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
  auto response = adopt(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(length)));
  const char* reason = answer.status == 200 ? "OK" : answer.status == 404 ? "Not Found" : "Internal Server Error";
  webkit_uri_scheme_response_set_status(response.get(), answer.status, reason);
  std::string content_type(answer.content_type);
  webkit_uri_scheme_response_set_content_type(response.get(), content_type.c_str());
  // Also as a header, so the page's fetch sees it.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", content_type.c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

AssetResponse answer_asset_request(const AssetTable& assets, std::string_view uri) {
  std::optional<std::string> path = app_path(uri);
  // The path comes without query and fragment, so /index.html?v=2 finds the same entry as
  // /index.html. A foreign address has no path and ends as 404.
  const AssetEntry* entry = path ? assets.find(*path) : nullptr;
  if (entry == nullptr) return {404, "text/plain", {}};
  auto body = brotli_decompress(assets.body(*entry), entry->original_size);
  if (!body) {
    g_warning("asset %s could not be decompressed", path->c_str());
    return {500, "text/plain", {}};
  }
  return {200, content_type_for_path(*path), std::move(*body)};
}

void register_asset_protocol(WebKitWebContext* context, const AssetTable& assets, HostRequestHandler host_requests) {
  std::string scheme(APP_SCHEME);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_app_request,
                                         new AppScheme{assets, std::move(host_requests)},
                                         [](gpointer data) { delete static_cast<AppScheme*>(data); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // Marked secure, so the pages are not treated as insecure content, and CORS-enabled, so
  // cross-origin requests to the scheme follow the CORS rules.
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace varnel::shell
