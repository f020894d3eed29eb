// The process capability: starting the application again.

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <unistd.h>

#include "shell/capabilities/command_support.h"
#include "shell/capabilities/main_thread.h"
#include "shell/capabilities/services.h"
#include "shell/capabilities/process.h"

namespace varnel::shell::caps {

// Splits the file at its NUL bytes, so `app\0--x\0` gives {"app", "--x"}. An empty argument
// between two NULs is kept as "", and a file that cannot be read gives an empty list.
std::vector<std::string> own_arguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  size_t start = 0;
  while (start < all.size()) {
    const size_t end = all.find('\0', start);
    args.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return args;
}

Failure relaunch(Services& services, const std::string& program) {
  // Has to come before execv: when that succeeds, no destructor or exit handler of this process
  // runs.
  save_window_state(services);
  std::vector<std::string> args = own_arguments();
  // Guarantees that index 0 exists for the assignment below, even when no arguments could be read.
  if (args.empty()) args.push_back(program);
  args[0] = program;
  std::vector<char*> argv;
  // These pointers refer into the strings of `args`, so `args` must not change or go away before
  // execv.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Text still in the stream buffers would vanish with the old process image.
  std::cout.flush();
  std::cerr.flush();
  execv(program.c_str(), argv.data());
  return Failure{"cannot start " + program + " again: " + std::strerror(errno)};
}

std::string own_program() {
  // With an error code the call reports failure without throwing, and the caller gets "".
  std::error_code ec;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : path.string();
}

void add_process_commands(Capability& capability, std::shared_ptr<Services> services) {
  add_command(capability, "process.relaunch", [services](const CallContext&, Invocation& inv) {
    const std::string program = own_program();
    if (program.empty()) return inv.reject("cannot find the running program");
    inv.resolve(nullptr);
    // After the answer has been sent.
    on_main_thread([services, program] { std::cerr << relaunch(*services, program).message << "\n"; });
  });
}

}  // namespace varnel::shell::caps
