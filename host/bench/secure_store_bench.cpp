// Setting one credential with the store's reused connection against opening a connection (and a
// Secret Service session) for each call, side by side in one run against a real Secret Service,
// and the same set through the host's dispatcher and the store's thread. Fails when a median set
// on the reused connection takes 50 ms or more.
// Run under scripts/with-keyring: make bench, or scripts/with-keyring build/host/secure_store_bench.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

#include "auth/secure_store.h"
#include "command_dispatch.h"

namespace {

constexpr double SET_MEDIAN_LIMIT_MS = 50.0;

std::string bench_key(const char* name) { return "varnel-bench." + std::to_string(getpid()) + "." + name; }

void SetReusedConnection(benchmark::State& state) {
  static varnel::auth::SecureStore store;
  const std::string key = bench_key("reused");
  std::size_t n = 0;
  for (auto _ : state) {
    if (const auto set = store.set(key, "token-" + std::to_string(n++)); !set) state.SkipWithError(set.error().c_str());
  }
  (void)store.remove(key);
}

void SetConnectionPerCall(benchmark::State& state) {
  const std::string key = bench_key("per-call");
  std::size_t n = 0;
  for (auto _ : state) {
    if (const auto set = varnel::auth::secure_store_set(key, "token-" + std::to_string(n++)); !set) {
      state.SkipWithError(set.error().c_str());
    }
  }
  (void)varnel::auth::secure_store_delete(key);
}

// The page's path without the page: the dispatcher hands the set to the store's thread and the
// answer comes back on the main loop.
void SetThroughHostCommands(benchmark::State& state) {
  static varnel::HostCommands commands;
  const std::string key = bench_key("dispatched");
  std::size_t n = 0;
  for (auto _ : state) {
    bool answered = false;
    varnel::Invocation invocation;
    invocation.command = "secure_store_set";
    invocation.args = {{"key", key}, {"value", "token-" + std::to_string(n++)}};
    invocation.resolve_json = [&answered](const std::string&) { answered = true; };
    invocation.reject = [&answered, &state](const std::string& error) {
      state.SkipWithError(error.c_str());
      answered = true;
    };
    commands.dispatch_command(invocation);
    while (!answered) g_main_context_iteration(nullptr, TRUE);
  }
  (void)varnel::auth::secure_store_delete(key);
}

// One set per repetition, so the median is the median of single sets.
BENCHMARK(SetReusedConnection)->Iterations(1)->Repetitions(200)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(SetThroughHostCommands)->Iterations(1)->Repetitions(200)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(SetConnectionPerCall)->Iterations(1)->Repetitions(40)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// Keeps the medians (in ms) as the console shows them.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) failed = true;
      if (run.aggregate_name == "median") medians[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> medians;
  bool failed = false;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const auto reused = reporter.medians.find("SetReusedConnection");
  const auto per_call = reporter.medians.find("SetConnectionPerCall");
  const auto dispatched = reporter.medians.find("SetThroughHostCommands");
  if (reporter.failed || reused == reporter.medians.end()) {
    std::fprintf(stderr, "secure_store_bench: the credential store failed (is a Secret Service running?)\n");
    return 1;
  }
  std::printf("\ncredential set, median: %.2f ms with the reused connection (limit %.0f ms, %.2f of it)",
              reused->second, SET_MEDIAN_LIMIT_MS, reused->second / SET_MEDIAN_LIMIT_MS);
  if (per_call != reporter.medians.end() && reused->second > 0) {
    std::printf("; %.2f ms with a connection per call (%.1fx the reused)", per_call->second,
                per_call->second / reused->second);
  }
  if (dispatched != reporter.medians.end()) {
    std::printf("\nthrough the dispatcher and the store's thread: %.2f ms (limit %.0f ms, %.2f of it)", dispatched->second,
                SET_MEDIAN_LIMIT_MS, dispatched->second / SET_MEDIAN_LIMIT_MS);
  }
  std::printf("\nbound by: one D-Bus round trip to the Secret Service and its write of the keyring file\n");
  bool failed = false;
  for (const char* name : {"SetReusedConnection", "SetThroughHostCommands"}) {
    const auto found = reporter.medians.find(name);
    if (found != reporter.medians.end() && found->second >= SET_MEDIAN_LIMIT_MS) {
      std::fprintf(stderr, "secure_store_bench: FAILED: %s median set %.2f ms is over the %.0f ms limit\n", name,
                   found->second, SET_MEDIAN_LIMIT_MS);
      failed = true;
    }
  }
  if (failed) return 1;
  return 0;
}
