#pragma once
// A thread of its own that runs work in the order it was posted, for calls that would hold up
// the main loop (the credential store's D-Bus round trips, large files). What the work leaves
// for the caller is finished on the main context of the thread that made the queue.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include <gio/gio.h>

#include "gobject_ptr.h"

namespace varnel::shell {

class BackgroundQueue {
 public:
  // Completions go to the calling thread's default main context (the GTK main loop). At most
  // `max_waiting` jobs wait behind the running one; more are refused, so a flood of calls
  // cannot pile up without end.
  explicit BackgroundQueue(std::size_t max_waiting = 4096);
  // Stops the queue (see stop).
  ~BackgroundQueue();
  BackgroundQueue(const BackgroundQueue&) = delete;
  BackgroundQueue& operator=(const BackgroundQueue&) = delete;

  // Runs `work` on the queue's thread after everything posted before it, then `done` on the
  // owner's main context. `work` is destroyed on the queue's thread once it ran, so what it
  // holds (the bytes of a large write) is not freed on the main loop. `done` is destroyed on the owner's thread in every case, also when
  // the queue stops before `work` ran (then `done` is not called), so it may hold objects that
  // belong to the main loop, such as a page call's answer. Returns false, running nothing,
  // when the queue is full or stopped.
  bool post(std::function<void()> work, std::function<void()> done);

  std::size_t max_waiting() const { return max_waiting_; }

  // Cancelled when the queue stops: work passes it to blocking GIO and D-Bus calls, so that
  // stopping does not wait for a slow peer.
  GCancellable* cancellable() const { return cancellable_.get(); }

  // Cancels the running work, drops the waiting work and waits for the thread to end. Called
  // on the owner's thread; later posts are dropped the same way.
  void stop();

 private:
  struct Job {
    std::function<void()> work;
    std::function<void()> done;
  };

  void run();
  void finish_on_owner(Job job);

  const std::size_t max_waiting_;
  GMainContext* owner_;
  GObjectPtr<GCancellable> cancellable_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace varnel::shell
