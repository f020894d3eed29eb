#pragma once
// The host's start-up: the builder, the application context and the setup hook.

#include "app_context.h"
#include "shell/application.h"
#include "shell/result.h"

namespace varnel {

// The whole life of the host; returns the process's exit status.
int run(int argc, char** argv);

// Runs once the window "main" exists, before the event loop.
shell::Result<void> setup_app(shell::Application& app);

// The application context: configuration, page assets; checked before use.
shell::Result<AppContext> inner();

// Stack of the thread that builds the context.
inline constexpr std::size_t CONTEXT_THREAD_STACK = 8388608;

}  // namespace varnel
