#pragma once
// File contents that travel as the body of a request to the page's own scheme instead of as
// base64 text inside a bridge call: a large write is POSTed to app://localhost/.host/fs.write_file
// (in parts of CONTENT_PART_BYTES, see file_parts.h), a read is a GET of
// app://localhost/.host/fs.read_file. Neither the page nor the main loop then turns hundreds of
// megabytes into JSON text and back. The request carries the bridge's token and its arguments
// in headers and goes through the same command, permission and scope checks as the bridge call
// of the same name.

#include <cstddef>
#include <string>
#include <string_view>

#include <gio/gio.h>
#include <nlohmann/json.hpp>

#include "result.h"

namespace varnel::shell {

// The path under app://localhost that the host answers itself; no asset lies below it.
inline constexpr std::string_view CONTENT_REQUEST_PREFIX = "/.host/";
inline constexpr std::string_view CONTENT_TOKEN_HEADER = "X-Varnel-Token";
// The argument object as JSON text, percent-encoded (a header carries no other text safely).
inline constexpr std::string_view CONTENT_ARGS_HEADER = "X-Varnel-Args";
// The most file contents one request carries; larger writes come in parts of this size.
inline constexpr std::size_t CONTENT_PART_BYTES = 4 * 1024 * 1024;

bool is_content_request_path(std::string_view path);

// What the request says, as read from it.
struct ContentRequest {
  std::string method;  // "GET", "POST"
  std::string path;    // the decoded path of the address
  const char* token = nullptr;   // header values; null when absent
  const char* origin = nullptr;
  const char* args = nullptr;
};

// The call the request stands for; `with_body` when the file contents are the request body.
struct ContentCall {
  std::string command;
  nlohmann::json args;
  bool with_body = false;
};

// Checks a request against the view it came from: the view must show our own page and the
// request carry its bridge's token and come from our origin; only "fs.write_file" by POST and
// "fs.read_file" by GET are taken. Fails with the text to answer with.
Result<ContentCall> check_content_request(const ContentRequest& request, std::string_view token,
                                          std::string_view shown_uri);

// Reads the whole body, at most `max_bytes`. Blocks: called off the main thread.
Result<std::string> read_body(GInputStream* body, std::size_t max_bytes, GCancellable* cancellable = nullptr);

}  // namespace varnel::shell
