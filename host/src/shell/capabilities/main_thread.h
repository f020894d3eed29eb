#pragma once
// Handing work from a helper thread back to the GTK main loop.

#include <functional>

namespace varnel::shell::caps {

// Runs `work` on the main loop's thread, once, as soon as it is idle.
void on_main_thread(std::function<void()> work);

}  // namespace varnel::shell::caps
