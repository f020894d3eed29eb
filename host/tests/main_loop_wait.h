#pragma once
// For tests of calls answered later on the main loop: runs the default main context until the
// answers are in.

#include <chrono>
#include <functional>

#include <glib.h>

namespace varnel::testing_support {

// Iterates the default main context until `done()` holds; false when `timeout` passed first.
inline bool run_main_loop_until(const std::function<bool()>& done,
                                std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(200);
  }
  return true;
}

}  // namespace varnel::testing_support
