#include "background_queue.h"

#include <utility>

namespace varnel::shell {

BackgroundQueue::BackgroundQueue(std::size_t max_waiting)
    : max_waiting_(max_waiting),
      owner_(g_main_context_ref_thread_default()),
      cancellable_(adopt(g_cancellable_new())),
      thread_([this] { run(); }) {}

BackgroundQueue::~BackgroundQueue() {
  stop();
  g_main_context_unref(owner_);
}

bool BackgroundQueue::post(std::function<void()> work, std::function<void()> done) {
  {
    std::lock_guard lock(mutex_);
    if (!stopping_ && jobs_.size() < max_waiting_) {
      jobs_.push_back(Job{std::move(work), std::move(done)});
      wake_.notify_one();
      return true;
    }
  }
  // Stopped or full: `done` is dropped here, on the owner's thread, without being called.
  return false;
}

void BackgroundQueue::stop() {
  std::deque<Job> dropped;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
    dropped.swap(jobs_);
    wake_.notify_one();
  }
  g_cancellable_cancel(cancellable_.get());
  if (thread_.joinable()) thread_.join();
  // `dropped` goes here, on the owner's thread.
}

void BackgroundQueue::run() {
  // Async GLib objects made by the work (D-Bus proxies, say) deliver their signals to this
  // context, which is drained between jobs, not to the main loop.
  GMainContext* own = g_main_context_new();
  g_main_context_push_thread_default(own);
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) break;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    if (job.work) job.work();
    // What the work held (the bytes of a large write) is freed here, not on the main loop.
    job.work = nullptr;
    while (g_main_context_iteration(own, FALSE)) {
    }
    finish_on_owner(std::move(job));
  }
  while (g_main_context_iteration(own, FALSE)) {
  }
  g_main_context_pop_thread_default(own);
  g_main_context_unref(own);
}

void BackgroundQueue::finish_on_owner(Job job) {
  auto* held = new Job(std::move(job));
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(
      source,
      [](gpointer data) -> gboolean {
        auto* finished = static_cast<Job*>(data);
        if (finished->done) finished->done();
        return G_SOURCE_REMOVE;
      },
      held, [](gpointer data) { delete static_cast<Job*>(data); });
  g_source_attach(source, owner_);
  g_source_unref(source);
}

}  // namespace varnel::shell
