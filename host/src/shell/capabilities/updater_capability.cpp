// The self-updater capability: check the manifest, download the archive with progress events,
// install it only when its signature is good, then start the new version.

#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "shell/application.h"
#include "shell/capabilities/command_support.h"
#include "shell/capabilities/main_thread.h"
#include "shell/capabilities/process.h"
#include "shell/capabilities/services.h"
#include "shell/test_hooks.h"

namespace varnel::shell::caps {
namespace fs = std::filesystem;
namespace {

constexpr const char* PROGRESS_EVENT = "updater:progress";
// 262,144 bytes gathered before a progress event is sent, so that small network pieces do not each
// cause one.
constexpr size_t PROGRESS_STEP = 256 * 1024;

UpdaterSettings settings_for(const Application& app) {
  const auto& config = app.context().config;
  UpdaterSettings s;
  for (const auto endpoint : config.updater.endpoints) s.endpoints.emplace_back(endpoint);
  s.public_key = std::string(config.updater.public_key);
  s.current_version = std::string(config.version);
  // Must be read before an installation: the swap moves the running program's folder, and
  // /proc/self/exe then no longer gives the installed path.
  const fs::path program = own_program();
  s.install_dir = program.parent_path();
  s.executable_name = program.filename().string();
  // Runs last, so that what it sets is not overwritten by the configuration.
  test_hooks::override_updater_settings(s);
  return s;
}

nlohmann::json update_json(const UpdateManifest& m, const std::string& current) {
  return {{"version", m.version},
          {"currentVersion", current},
          {"body", m.notes ? nlohmann::json(*m.notes) : nlohmann::json(nullptr)},
          {"date", m.pub_date ? nlohmann::json(*m.pub_date) : nlohmann::json(nullptr)}};
}

// The payload is moved into the task because the helper thread may be gone when it runs. `app` is
// a plain pointer and must outlive the task.
void emit_progress(Application* app, nlohmann::json payload) {
  on_main_thread([app, payload = std::move(payload)] { app->emit(PROGRESS_EVENT, payload); });
}

using Archive = Result<std::vector<unsigned char>>;

// Downloads the pending update on a helper thread; `done` runs on the main thread.
void download(Application* app, UpdaterSettings settings, UpdateManifest update, std::function<void(Archive)> done) {
  // The answer's handles move to the main thread: nothing of the page's call stays on this one.
  std::thread([app, settings = std::move(settings), update = std::move(update), done = std::move(done)]() mutable {
    bool started = false;
    size_t unreported = 0;
    // The callback may hold references to the two locals because https_get returns only when the
    // transfer is over.
    Archive got = https_get(update.url, settings.ca_file, [&](size_t chunk, uint64_t length) {
      // Sent with the first piece, when the length is known if the server gave one; otherwise
      // contentLength is null.
      if (!started) {
        started = true;
        emit_progress(app, {{"event", "Started"},
                            {"data", {{"contentLength", length ? nlohmann::json(length) : nlohmann::json(nullptr)}}}});
      }
      unreported += chunk;
      // With pieces of 100,000 bytes the third brings the sum to 300,000, which is sent as one
      // chunkLength before counting restarts at 0.
      if (unreported >= PROGRESS_STEP) {
        emit_progress(app, {{"event", "Progress"}, {"data", {{"chunkLength", unreported}}}});
        unreported = 0;
      }
    });
    if (got) {
      // An empty body never reaches the callback, so the start is announced here.
      if (!started) emit_progress(app, {{"event", "Started"}, {"data", {{"contentLength", got.value().size()}}}});
      // Sends the remainder below one step, so that the chunk lengths of a successful download add
      // up to its size.
      if (unreported > 0) emit_progress(app, {{"event", "Progress"}, {"data", {{"chunkLength", unreported}}}});
    }
    on_main_thread([done = std::move(done), got = std::move(got)]() mutable { done(std::move(got)); });
  }).detach();
}

// Unpacking and signature checking stay off the main thread; only `done` returns to it. The shared
// pointer keeps the archive alive until the detached thread has finished with it.
void install_on_thread(UpdaterSettings settings, UpdateManifest update, std::shared_ptr<std::vector<unsigned char>> bytes,
                       std::function<void(Result<void>)> done) {
  std::thread([settings = std::move(settings), update = std::move(update), bytes = std::move(bytes),
               done = std::move(done)]() mutable {
    auto installed = install_update(settings, update, *bytes);
    on_main_thread([done = std::move(done), installed = std::move(installed)] { done(installed); });
  }).detach();
}

// The end of an install: the call is answered first, then the new version takes over this process.
std::function<void(Result<void>)> answer_then_relaunch(std::shared_ptr<Services> services, UpdaterSettings settings,
                                                       Invocation inv) {
  return [services = std::move(services), settings = std::move(settings), inv = std::move(inv)](Result<void> installed) {
    // Cleared for success and failure alike, so another attempt is possible after a failed install
    // or a failed relaunch.
    services->update_in_progress = false;
    if (!installed) return inv.reject(installed.error());
    inv.resolve(nullptr);
    on_main_thread([services, settings] {
      // Uses the path settled before the installation, where the new version now lies. relaunch
      // returns only if the start failed, so the message is printed in that case alone.
      std::cerr << relaunch(*services, (settings.install_dir / settings.executable_name).string()).message << "\n";
    });
  };
}

// Claims the single update slot and answers the call itself when it returns false. After true, the
// caller must see that `update_in_progress` is cleared on each way out, or later updates stay
// refused.
bool begin(Services& services, Invocation& inv) {
  if (!services.pending_update) {
    inv.reject("no update to install: check for an update first");
    return false;
  }
  if (services.update_in_progress) {
    inv.reject("an update is already being installed");
    return false;
  }
  services.update_in_progress = true;
  return true;
}

}  // namespace

void add_updater_commands(Capability& capability, std::shared_ptr<Services> services) {
  add_command(capability, "updater.check", [services](const CallContext& call, Invocation& inv) {
    const UpdaterSettings settings = settings_for(*call.app);
    // The handler returns before the check is done, so the thread needs its own copy and not the
    // reference.
    Invocation answer = inv;
    std::thread([services, settings, answer = std::move(answer)]() mutable {
      auto checked = check_for_update(settings);
      on_main_thread([services, settings, inv = std::move(answer), checked = std::move(checked)] {
        if (!checked) return inv.reject(checked.error());
        // Also replaces an earlier find with nothing when no newer version is offered, so that
        // begin then refuses to install.
        services->pending_update = checked.value();
        if (!checked.value()) return inv.resolve(nullptr);
        inv.resolve(update_json(*checked.value(), settings.current_version));
      });
    }).detach();
  });

  // The archive waits in memory between the two steps.
  auto downloaded = std::make_shared<std::shared_ptr<std::vector<unsigned char>>>();

  add_command(capability, "updater.download", [services, downloaded](const CallContext& call, Invocation& inv) {
    if (!begin(*services, inv)) return;
    Application* app = call.app;
    download(app, settings_for(*app), *services->pending_update, [services, downloaded, app, inv](Archive got) {
      // The slot is released between the two steps; updater.install claims it again.
      services->update_in_progress = false;
      if (!got) return inv.reject(got.error());
      *downloaded = std::make_shared<std::vector<unsigned char>>(std::move(got).value());
      app->emit(PROGRESS_EVENT, {{"event", "Finished"}});
      inv.resolve(nullptr);
    });
  });

  add_command(capability, "updater.install", [services, downloaded](const CallContext& call, Invocation& inv) {
    // Tested before begin, since a rejection after it would leave the slot claimed.
    if (!*downloaded) return inv.reject("no update to install: download it first");
    if (!begin(*services, inv)) return;
    const UpdaterSettings settings = settings_for(*call.app);
    // The archive stays in `downloaded`, so a failed install can be tried again without another
    // download.
    install_on_thread(settings, *services->pending_update, *downloaded, answer_then_relaunch(services, settings, inv));
  });

  add_command(capability, "updater.download_and_install", [services](const CallContext& call, Invocation& inv) {
    if (!begin(*services, inv)) return;
    Application* app = call.app;
    const UpdaterSettings settings = settings_for(*app);
    // One copy serves both steps: a check made during the download may change `pending_update`,
    // but not what is installed.
    const UpdateManifest update = *services->pending_update;
    download(app, settings, update, [services, settings, update, app, inv](Archive got) {
      if (!got) {
        // Only a failed download releases the slot here. After a good one it stays claimed through
        // the installation, and answer_then_relaunch clears it.
        services->update_in_progress = false;
        return inv.reject(got.error());
      }
      app->emit(PROGRESS_EVENT, {{"event", "Finished"}});
      auto bytes = std::make_shared<std::vector<unsigned char>>(std::move(got).value());
      install_on_thread(settings, update, bytes, answer_then_relaunch(services, settings, inv));
    });
  });
}

}  // namespace varnel::shell::caps
