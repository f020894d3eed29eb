#pragma once
// Answering a page's call from work done on a helper thread, so that large file reads and
// writes leave the window painting.

#include <functional>
#include <optional>
#include <string>

#include "command_dispatch.h"

namespace varnel::shell::caps {

// What the helper thread hands back: the result as JSON text, or the error text.
struct WorkOutcome {
  std::string result_json = "null";
  std::optional<std::string> error;
};

// Runs `work` on a helper thread and answers `invocation` with its outcome on the main thread.
// The invocation is taken over; its answer handles never leave the main thread.
void answer_from_helper_thread(Invocation& invocation, std::function<WorkOutcome()> work);

}  // namespace varnel::shell::caps
