#include "answer_later.h"

#include <memory>
#include <utility>

namespace varnel::shell {

void send_answer(Invocation& invocation, const Answer& answer) {
  try {
    if (answer.error) {
      if (invocation.reject) invocation.reject(*answer.error);
    } else if (invocation.resolve_json) {
      invocation.resolve_json(answer.result_json.value_or("null"));
    } else if (invocation.resolve) {
      invocation.resolve(nlohmann::json::parse(answer.result_json.value_or("null")));
    }
  } catch (...) {
    // A failing answer path must not take the host down; the page's call stays unanswered.
  }
}

void answer_later(BackgroundQueue& queue, Invocation& invocation, std::function<Answer()> work) {
  // The work's result passes from the queue's thread to the main thread through `outcome`;
  // the queue orders the two, so no lock is needed.
  auto outcome = std::make_shared<Answer>();
  auto owed = std::make_shared<Invocation>();
  owed->command = invocation.command;
  owed->resolve = std::move(invocation.resolve);
  owed->resolve_json = std::move(invocation.resolve_json);
  owed->reject = std::move(invocation.reject);
  invocation.resolve = nullptr;
  invocation.resolve_json = nullptr;
  invocation.reject = nullptr;
  const bool queued = queue.post(
      [outcome, work = std::move(work)] {
        try {
          *outcome = work();
        } catch (const std::exception& e) {
          *outcome = Answer::failure(e.what());
        } catch (...) {
          *outcome = Answer::failure("the command failed");
        }
      },
      [outcome, owed] { send_answer(*owed, *outcome); });
  if (!queued) {
    send_answer(*owed, Answer::failure("command `" + owed->command + "` refused: " +
                                       std::to_string(queue.max_waiting()) + " calls are already waiting"));
  }
}

}  // namespace varnel::shell
