#pragma once
// The host's own commands, reached from the page through the bridge.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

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
};

// Runs one of the seven host commands and answers through the invocation.
// Returns false, answering nothing, for any other name.
bool dispatch_command(Invocation& invocation);

}  // namespace varnel
