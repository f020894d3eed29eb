#pragma once
// A page call answered after the command has returned: the command reads its arguments on the
// main thread, hands the slow part to a BackgroundQueue and the answer follows when that is
// done. The page's call stays open meanwhile and the main loop keeps running.
//
//   void read_big_file(Invocation& inv) {
//     auto path = string_arg(inv, "path");          // on the main thread
//     if (!path) return;
//     answer_later(queue, inv, [path = *path] {     // on the queue's thread
//       return json_text(text);                      // or Failure{"..."}
//     });
//   }

#include <functional>
#include <string>

#include "background_queue.h"
#include "command_dispatch.h"
#include "result.h"

namespace varnel::shell {

// A command's answer is a Result<std::string>: the result as JSON text for the page, or the
// error text. This gives the JSON text of a value (text that is not UTF-8 is replaced).
std::string json_text(const nlohmann::json& value);

// Sends the answer through the invocation: reject, resolve_bytes (the answer being the bytes
// themselves), resolve_json, or resolve with the parsed text when resolve_json is unset. An answer path that throws does not escape.
void send_answer(Invocation& invocation, Result<std::string> answer);

// Runs `work` on `queue` after the work posted before it and answers `invocation` with its
// result on the main thread. `work` runs without the invocation: it takes its inputs by value.
// When the queue is full or stopped the call is refused at once ("command `<name>` refused:
// <n> calls are already waiting"). Takes over the invocation's answer callbacks; the caller
// answers nothing more.
void answer_later(BackgroundQueue& queue, Invocation& invocation, std::function<Result<std::string>()> work);

}  // namespace varnel::shell
