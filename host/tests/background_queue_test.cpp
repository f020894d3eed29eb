// Work handed off the main thread and answered back on it.
#include "shell/background_queue.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "main_loop_wait.h"
#include "shell/answer_later.h"

namespace varnel::shell {
namespace {

using namespace std::chrono_literals;

// Each post takes two functions: the first runs on the queue's thread, the second on the main loop
// once the first is done.
TEST(BackgroundQueue, RunsWorkInOrderOffTheMainThreadAndFinishesOnIt) {
  const auto main_thread = std::this_thread::get_id();
  BackgroundQueue queue;
  std::vector<int> worked;  // touched by the queue's thread only, read after the last done
  std::vector<int> finished;
  bool off_main = true;
  bool done_on_main = true;
  for (int i = 0; i < 50; ++i) {
    // i is captured by value because the jobs run after the loop variable has moved on.
    queue.post(
        [&, i] {
          // Once false, the flag stays false, so a single job on the wrong thread fails the test.
          off_main = off_main && std::this_thread::get_id() != main_thread;
          worked.push_back(i);
        },
        [&, i] {
          done_on_main = done_on_main && std::this_thread::get_id() == main_thread;
          finished.push_back(i);
        });
  }
  // The done functions run only while the main loop turns. The assertion must stop the test on a
  // timeout, because the queue's thread might still be writing to worked.
  ASSERT_TRUE(testing_support::run_main_loop_until([&] { return finished.size() == 50; }));
  std::vector<int> expected(50);
  for (int i = 0; i < 50; ++i) expected[i] = i;
  EXPECT_EQ(worked, expected);
  EXPECT_EQ(finished, expected);
  EXPECT_TRUE(off_main);
  EXPECT_TRUE(done_on_main);
}

TEST(BackgroundQueue, SlowWorkLeavesTheMainLoopRunning) {
  BackgroundQueue queue;
  // release is atomic because two threads use it; finished is touched by the main thread only.
  std::atomic<bool> release{false};
  bool finished = false;
  queue.post([&] { while (!release) std::this_thread::sleep_for(1ms); }, [&] { finished = true; });
  // The main loop turns (a timer fires) while the work is still blocked.
  bool ticked = false;
  // G_SOURCE_REMOVE makes the timer fire once, so it cannot write to ticked after the test has
  // returned.
  g_timeout_add(10, [](gpointer flag) -> gboolean { *static_cast<bool*>(flag) = true; return G_SOURCE_REMOVE; }, &ticked);
  ASSERT_TRUE(testing_support::run_main_loop_until([&] { return ticked; }, 5s));
  // The work still waits for release, so its done function cannot have run.
  EXPECT_FALSE(finished);
  release = true;
  ASSERT_TRUE(testing_support::run_main_loop_until([&] { return finished; }));
}

// Notes the thread it was destroyed on.
struct Witness {
  explicit Witness(std::thread::id* where) : destroyed_on(where) {}
  // A default id in the target means the witness is still alive. The target must outlive the
  // witness.
  ~Witness() { *destroyed_on = std::this_thread::get_id(); }
  std::thread::id* destroyed_on;
};

TEST(BackgroundQueue, StoppingCancelsTheRunningWorkAndDropsTheWaitingOnMainThread) {
  const auto main_thread = std::this_thread::get_id();
  std::thread::id dropped_on;
  bool cancelled_seen = false;
  bool dropped_called = false;
  {
    // The queue lives in an inner block so that the flags and ids it writes to outlive it.
    BackgroundQueue queue;
    std::atomic<bool> started{false};
    GCancellable* cancellable = queue.cancellable();
    // This job ends only through cancellation, so stop() has to trigger the cancellable.
    queue.post(
        [&] {
          started = true;
          while (!g_cancellable_is_cancelled(cancellable)) std::this_thread::sleep_for(1ms);
          cancelled_seen = true;
        },
        [] {});
    // After the reset below, the queued done function holds the only reference, so the witness
    // dies exactly when the queue drops that function.
    auto witness = std::make_shared<Witness>(&dropped_on);
    queue.post([] {}, [&dropped_called, witness] { dropped_called = true; });
    witness.reset();
    while (!started) std::this_thread::sleep_for(1ms);
    // The first job has started and is blocking the queue, so the second one must still be
    // waiting, undestroyed.
    EXPECT_EQ(dropped_on, std::thread::id());
    queue.stop();
    // Checked directly after stop(), with no turn of the main loop between, so the waiting job was
    // dropped inside that call.
    EXPECT_EQ(dropped_on, main_thread);
    // Posted after the stop: dropped at once, on this thread, never called.
    std::thread::id late_on;
    auto late = std::make_shared<Witness>(&late_on);
    queue.post([] { ADD_FAILURE() << "ran after stop"; }, [late] { ADD_FAILURE() << "finished after stop"; });
    // The local reference still keeps this witness alive. Releasing it next destroys the witness
    // at once, which shows that the queue kept no copy of the function.
    EXPECT_EQ(late_on, std::thread::id());
    late.reset();
    EXPECT_EQ(late_on, main_thread);
  }
  EXPECT_TRUE(cancelled_seen);
  EXPECT_FALSE(dropped_called);
  // Finishing the cancelled work on the main loop afterwards is harmless.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

TEST(AnswerLater, AnswersOnTheMainLoopAfterTheCommandReturned) {
  BackgroundQueue queue;
  std::vector<std::string> answers;
  // Each callback adds its own prefix, so the answers show which of the three was used.
  auto invocation_for = [&answers](std::string command) {
    Invocation invocation;
    invocation.command = std::move(command);
    invocation.resolve_json = [&answers](const std::string& text) { answers.push_back("json " + text); };
    invocation.resolve = [&answers](const nlohmann::json& value) { answers.push_back("value " + value.dump()); };
    invocation.reject = [&answers](const std::string& error) { answers.push_back("error " + error); };
    return invocation;
  };

  Invocation first = invocation_for("first");
  // The text reaches resolve_json unchanged: "b" stays before "a", whereas parsing and dumping it
  // with nlohmann::json would sort the keys.
  answer_later(queue, first, []() -> Result<std::string> { return std::string(R"({"b":1,"a":2})"); });
  // The command keeps nothing to answer with.
  EXPECT_FALSE(first.resolve_json || first.resolve || first.reject);
  Invocation second = invocation_for("second");
  answer_later(queue, second, []() -> Result<std::string> { return Failure{"no such thing"}; });
  Invocation third = invocation_for("third");
  // Without resolve_json the same kind of result is delivered through resolve, as a parsed JSON
  // value.
  third.resolve_json = nullptr;
  answer_later(queue, third, []() -> Result<std::string> { return json_text({1, "x"}); });
  Invocation fourth = invocation_for("fourth");
  // An exception thrown by the work becomes a rejection with its what() text, and the jobs around
  // it are unaffected.
  answer_later(queue, fourth, []() -> Result<std::string> { throw std::runtime_error("disk on fire"); });
  // Even if work has already finished, no answer may arrive before the main loop turns.
  EXPECT_TRUE(answers.empty());

  ASSERT_TRUE(testing_support::run_main_loop_until([&] { return answers.size() == 4; }));
  EXPECT_EQ(answers, (std::vector<std::string>{R"(json {"b":1,"a":2})", "error no such thing", R"(value [1,"x"])",
                                               "error disk on fire"}));
}

TEST(AnswerLater, AFullQueueRefusesAtOnceAndAnswersTheRest) {
  // The limit of 2 counts waiting jobs, not the running one. The test therefore waits until the
  // blocking job has started and left the waiting places.
  BackgroundQueue queue(2);
  std::atomic<bool> release{false};
  std::atomic<bool> started{false};
  queue.post([&] { started = true; while (!release) std::this_thread::sleep_for(1ms); }, [] {});
  while (!started) std::this_thread::sleep_for(1ms);

  std::vector<std::string> answers;
  std::vector<Invocation> calls(3);
  for (size_t i = 0; i < calls.size(); ++i) {
    calls[i].command = "secure_store_get";
    calls[i].resolve_json = [&answers, i](const std::string& text) { answers.push_back(std::to_string(i) + " " + text); };
    calls[i].reject = [&answers, i](const std::string& error) { answers.push_back(std::to_string(i) + " " + error); };
    // Calls 0 and 1 fill the two places; call 2 is rejected inside answer_later itself, so its
    // answer is there without a turn of the main loop.
    answer_later(queue, calls[i], [i]() -> Result<std::string> { return json_text(static_cast<int>(i)); });
  }
  // Two wait behind the running job; the third is refused before anything ran.
  EXPECT_EQ(answers, std::vector<std::string>{"2 command `secure_store_get` refused: 2 calls are already waiting"});
  release = true;
  ASSERT_TRUE(testing_support::run_main_loop_until([&] { return answers.size() == 3; }));
  // The first digit is the call's index and the second its JSON result; the accepted calls answer
  // in posting order.
  EXPECT_EQ(answers[1], "0 0");
  EXPECT_EQ(answers[2], "1 1");
}

}  // namespace
}  // namespace varnel::shell
