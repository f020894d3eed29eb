#include "command_dispatch.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "applocation/app_location.h"
#include "auth/device_info.h"
#include "auth/secure_store.h"
#include "sysreport/hardware_info.h"

namespace varnel {

namespace {

using nlohmann::json;

// What one command produced: JSON text for the page, or an error text.
struct Outcome {
  std::optional<std::string> result_json;
  std::optional<std::string> error;
};

Outcome success(std::string result_json) { return {std::move(result_json), std::nullopt}; }
Outcome failure(std::string error) { return {std::nullopt, std::move(error)}; }
Outcome success_or(const std::optional<std::string>& error) { return error ? failure(*error) : success("null"); }

std::string type_name(const json& value) {
  switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "integer";
    case json::value_t::number_float: return "floating point";
    case json::value_t::string: return "string";
    case json::value_t::array: return "array";
    case json::value_t::object: return "object";
    case json::value_t::binary: return "binary data";
    case json::value_t::discarded: break;
  }
  return "invalid value";
}

// Raised when an argument is missing or has the wrong type; the command then does not run.
struct InvalidArgument {
  std::string argument;
  std::string reason;
};

const json& argument(const json& args, const char* name) {
  if (!args.is_object()) throw InvalidArgument{name, std::string("missing required key ") + name};
  const auto found = args.find(name);
  if (found == args.end()) throw InvalidArgument{name, std::string("missing required key ") + name};
  return *found;
}

std::string string_argument(const json& args, const char* name) {
  const json& value = argument(args, name);
  if (!value.is_string()) throw InvalidArgument{name, "invalid type: " + type_name(value) + ", expected a string"};
  return value.get<std::string>();
}

std::vector<std::string> string_list_argument(const json& args, const char* name) {
  const json& value = argument(args, name);
  if (!value.is_array()) {
    throw InvalidArgument{name, "invalid type: " + type_name(value) + ", expected an array of strings"};
  }
  std::vector<std::string> items;
  items.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_string()) {
      throw InvalidArgument{name, "invalid type: " + type_name(value[i]) + ", expected a string (element " +
                                      std::to_string(i) + ")"};
    }
    items.push_back(value[i].get<std::string>());
  }
  return items;
}

std::string string_json(const std::string& text) {
  return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

Outcome run_secure_store_get(const json& args) {
  const std::string key = string_argument(args, "key");
  const auth::GetResult got = auth::secure_store_get(key);
  if (got.error) return failure(*got.error);
  return success(got.value ? string_json(*got.value) : "null");
}

Outcome run_secure_store_set(const json& args) {
  const std::string key = string_argument(args, "key");
  const std::string value = string_argument(args, "value");
  return success_or(auth::secure_store_set(key, value));
}

Outcome run_secure_store_delete(const json& args) {
  return success_or(auth::secure_store_delete(string_argument(args, "key")));
}

Outcome run_secure_store_delete_keys(const json& args) {
  return success_or(auth::secure_store_delete_keys(string_list_argument(args, "keys")));
}

Outcome run_get_device_info(const json&) { return success(auth::device_info_json(auth::get_device_info())); }

Outcome run_get_hardware_info(const json&) {
  return success(sysreport::hardware_info_json(sysreport::get_hardware_info()));
}

Outcome run_check_app_location(const json&) {
  return success(applocation::app_location_json(applocation::check_app_location()));
}

struct Command {
  std::string_view name;
  Outcome (*run)(const json& args);
};

constexpr Command kCommands[] = {
    {"secure_store_get", run_secure_store_get},
    {"secure_store_set", run_secure_store_set},
    {"secure_store_delete", run_secure_store_delete},
    {"secure_store_delete_keys", run_secure_store_delete_keys},
    {"get_device_info", run_get_device_info},
    {"get_hardware_info", run_get_hardware_info},
    {"check_app_location", run_check_app_location},
};

void answer(Invocation& invocation, const Outcome& outcome) {
  try {
    if (outcome.error) {
      if (invocation.reject) invocation.reject(*outcome.error);
    } else if (invocation.resolve_json) {
      invocation.resolve_json(*outcome.result_json);
    } else if (invocation.resolve) {
      invocation.resolve(json::parse(*outcome.result_json));
    }
  } catch (...) {
    // A failing answer path must not take the host down; the page's call stays unanswered.
  }
}

}  // namespace

bool dispatch_command(Invocation& invocation) {
  const Command* command = nullptr;
  for (const Command& candidate : kCommands) {
    if (invocation.command == candidate.name) command = &candidate;
  }
  if (!command) return false;

  Outcome outcome;
  try {
    outcome = command->run(invocation.args);
  } catch (const InvalidArgument& invalid) {
    outcome = failure("invalid args `" + invalid.argument + "` for command `" + std::string(command->name) +
                      "`: " + invalid.reason);
  } catch (const std::exception& e) {
    outcome = failure(std::string(command->name) + " failed: " + e.what());
  } catch (...) {
    outcome = failure(std::string(command->name) + " failed");
  }
  answer(invocation, outcome);
  return true;
}

}  // namespace varnel
