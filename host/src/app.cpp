#include "app.h"

#include <pthread.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <span>

#include "command_dispatch.h"
#include "host_capabilities.h"
#include "shell/capabilities/services.h"
#include "shell/command_line.h"
#include "shell/window_setup.h"

namespace varnel {
namespace {

// Exit status of a start-up that could not go on.
constexpr int STARTUP_FAILED = 101;

struct ContextJob {
  std::optional<shell::Result<AppContext>> result;
};

void* build_context(void* data) {
  auto* job = static_cast<ContextJob*>(data);
  try {
    job->result.emplace(inner());
  } catch (const std::exception& e) {
    job->result.emplace(shell::Failure{e.what()});
  } catch (...) {
    job->result.emplace(shell::Failure{"unknown exception"});
  }
  return nullptr;
}

// Runs `inner` on a thread of its own with a large stack and waits for it.
// Fails with the system's error when the thread cannot be started.
shell::Result<ContextJob> make_context_on_thread() {
  pthread_attr_t attributes;
  if (int rc = pthread_attr_init(&attributes); rc != 0) return shell::Failure{std::strerror(rc)};
  ContextJob job;
  pthread_t thread;
  int rc = pthread_attr_setstacksize(&attributes, CONTEXT_THREAD_STACK);
  if (rc == 0) rc = pthread_create(&thread, &attributes, build_context, &job);
  pthread_attr_destroy(&attributes);
  if (rc != 0) return shell::Failure{std::strerror(rc)};
  pthread_join(thread, nullptr);
  return job;
}

}  // namespace

shell::Result<AppContext> inner() {
  AppContext context{HOST_CONFIG, PACKAGE_IDENTITY, EMBEDDED_ASSETS};
  if (auto sound = check_context(context); !sound) return shell::Failure{sound.error()};
  return context;
}

shell::Result<void> setup_app(shell::Application& app) {
  // The window "main" gets its menu, title-bar inset and full-screen observer here;
  // without that window there is nothing to set up.
  return shell::setup_main_window(app);
}

int run(int argc, char** argv) {
  auto command_line =
      shell::parse_command_line(std::span<const char* const>(argv + (argc > 0 ? 1 : 0), argc > 0 ? argc - 1 : 0));
  if (!command_line) {
    std::fprintf(stderr, "varnel_desktop: %s\n%s\n", command_line.error().c_str(), shell::USAGE);
    return 2;
  }

  shell::AppBuilder builder;
  builder.capability(shell::caps::core_capability());
  for (shell::Capability& capability : host_capabilities()) builder.capability(std::move(capability));
  auto host_commands = std::make_shared<HostCommands>();
  builder.invoke_handler([host_commands](Invocation& invocation) { return host_commands->dispatch_command(invocation); })
      .setup(setup_app);

  auto job = make_context_on_thread();
  if (!job) {
    std::fprintf(stderr, "unable to create thread with 8MiB stack: %s\n", job.error().c_str());
    return STARTUP_FAILED;
  }
  shell::Result<AppContext>& context = *job.value().result;
  if (!context) {
    std::fprintf(stderr, "varnel_desktop: the generated application context failed during creation: %s\n",
                 context.error().c_str());
    return STARTUP_FAILED;
  }

  auto app = std::move(builder).build(context.value(), std::move(command_line).value());
  if (!app) {
    std::fprintf(stderr, "varnel_desktop: error while running the application: %s\n", app.error().c_str());
    return STARTUP_FAILED;
  }
  return app.value()->run();
}

}  // namespace varnel
