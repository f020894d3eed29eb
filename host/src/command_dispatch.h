#pragma once
// The host's own commands, reached from the page through the bridge.

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/result.h"

namespace varnel {

// One call of the page: the command name, its argument object, and the two ways to answer.
struct Invocation {
  std::string command;
  nlohmann::json args = nlohmann::json::object();
  std::function<void(const nlohmann::json&)> resolve;
  std::function<void(const std::string&)> reject;
  // Answers with ready JSON text, so the key order of the result records stays as written.
  // When unset, the text is parsed and handed to `resolve` (whose objects sort their keys).
  std::function<void(const std::string&)> resolve_json;
  // Set for a call whose file contents come as the body of a request of its own (a large
  // write): reads the whole body, or fails. It blocks, so it runs off the main thread.
  std::function<shell::Result<std::string>()> read_body;
  // Set when the caller takes the result as raw bytes (a large read); it is then preferred to
  // the answers above.
  std::function<void(std::string)> resolve_bytes;
};

// The seven host commands and what they keep between calls: one connection to the credential
// store, used on a thread of its own so that its D-Bus round trips never hold up the window.
class HostCommands {
 public:
  HostCommands();
  // Waits for the credential call in progress (cancelled) and drops the waiting ones.
  ~HostCommands();
  HostCommands(const HostCommands&) = delete;
  HostCommands& operator=(const HostCommands&) = delete;

  // Takes one of the seven host commands and answers it through the invocation: the
  // information commands at once, the credential-store commands later, on the main thread,
  // in the order they were called. Bad arguments are answered at once. Returns false,
  // answering nothing, for any other name.
  bool dispatch_command(Invocation& invocation);

 private:
  struct Credentials;
  std::unique_ptr<Credentials> credentials_;
};

}  // namespace varnel
