#include "shell/capabilities/off_main_thread.h"

#include <memory>
#include <thread>

#include "shell/capabilities/main_thread.h"

namespace varnel::shell::caps {

void answer_from_helper_thread(Invocation& invocation, std::function<WorkOutcome()> work) {
  // Only the main thread touches (and finally destroys) the invocation.
  auto* owed = new Invocation(std::move(invocation));
  std::thread([owed, work = std::move(work)]() mutable {
    auto outcome = std::make_shared<WorkOutcome>(work());
    work = nullptr;  // what the work held (the bytes of a write) is freed here, not on the main thread
    on_main_thread([owed, outcome = std::move(outcome)] {
      std::unique_ptr<Invocation> inv(owed);
      if (outcome->error) return inv->reject(*outcome->error);
      if (inv->resolve_json) return inv->resolve_json(outcome->result_json);
      inv->resolve(nlohmann::json::parse(outcome->result_json));
    });
  }).detach();
}

}  // namespace varnel::shell::caps
