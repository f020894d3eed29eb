#include "answer_later.h"

#include <memory>
#include <utility>

namespace varnel::shell {

std::string json_text(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void send_answer(Invocation& invocation, Result<std::string> answer) {
  try {
    if (!answer) {
      if (invocation.reject) invocation.reject(answer.error());
    } else if (invocation.resolve_bytes) {
      invocation.resolve_bytes(std::move(answer).value());
    } else if (invocation.resolve_json) {
      invocation.resolve_json(answer.value());
    } else if (invocation.resolve) {
      invocation.resolve(nlohmann::json::parse(answer.value()));
    }
  } catch (...) {
    // A failing answer path must not take the host down; the page's call stays unanswered.
  }
}

void answer_later(BackgroundQueue& queue, Invocation& invocation, std::function<Result<std::string>()> work) {
  // The work's result passes from the queue's thread to the main thread through `outcome`;
  // the queue orders the two, so no lock is needed.
  auto outcome = std::make_shared<Result<std::string>>(std::string("null"));
  auto owed = std::make_shared<Invocation>();
  owed->command = invocation.command;
  owed->resolve = std::move(invocation.resolve);
  owed->resolve_json = std::move(invocation.resolve_json);
  owed->reject = std::move(invocation.reject);
  owed->resolve_bytes = std::move(invocation.resolve_bytes);
  invocation.resolve_bytes = nullptr;
  invocation.resolve = nullptr;
  invocation.resolve_json = nullptr;
  invocation.reject = nullptr;
  const bool queued = queue.post(
      [outcome, work = std::move(work)] {
        try {
          *outcome = work();
        } catch (const std::exception& e) {
          *outcome = Failure{e.what()};
        } catch (...) {
          *outcome = Failure{"the command failed"};
        }
      },
      [outcome, owed] { send_answer(*owed, std::move(*outcome)); });
  if (!queued) {
    send_answer(*owed, Failure{"command `" + owed->command + "` refused: " + std::to_string(queue.max_waiting()) +
                            " calls are already waiting"});
  }
}

}  // namespace varnel::shell
