/*
 * Answers the page's commands by looking the name up in a fixed table. A command works in two
 * stages: its prepare function reads the arguments on the calling thread and returns a closure,
 * which then runs either at once or on the credential store's own thread. The closure gives JSON
 * text or a failure, and either becomes the answer. The credential commands share one store, kept
 * with its queue for the life of the host's command object.
 */
#include "command_dispatch.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "applocation/app_location.h"
#include "auth/device_info.h"
#include "auth/secure_store.h"
#include "shell/answer_later.h"
#include "sysreport/hardware_info.h"

namespace varnel {

namespace {

using nlohmann::json;
using shell::Failure;
using shell::Result;

// What a command does once its arguments are read.
using Work = std::function<Result<std::string>()>;

// A command without a result answers with the JSON text null.
Result<std::string> null_or(const Result<void>& done) {
  if (!done) return Failure{done.error()};
  return std::string("null");
}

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

// The reference points into `args`, so callers copy what they keep. Arguments that are not an
// object at all are reported as a missing key, not as a wrong type.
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
  // The first wrong element ends the reading, and its position counts from zero: ["a", 7] gives
  // "invalid type: integer, expected a string (element 1)".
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
  // With the replace handler, ill-formed UTF-8 becomes U+FFFD instead of making dump throw.
  return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

// The credential-store commands read their arguments here, on the main thread; the work they
// return runs on the store's thread.
Work secure_store_get(const json& args, auth::SecureStore& store) {
  // The key is read and copied while the closure is being made, so a bad argument throws here and
  // the work keeps no reference to `args`. The store is held by reference and must outlive the
  // work.
  return [&store, key = string_argument(args, "key")]() -> Result<std::string> {
    const auth::GetResult got = store.get(key);
    if (!got) return Failure{got.error()};
    // A missing item answers null, while a stored empty text answers "" in quotes, so the page can
    // tell them apart.
    return got.value() ? string_json(*got.value()) : std::string("null");
  };
}

Work secure_store_set(const json& args, auth::SecureStore& store) {
  return [&store, key = string_argument(args, "key"), value = string_argument(args, "value")] {
    return null_or(store.set(key, value));
  };
}

Work secure_store_delete(const json& args, auth::SecureStore& store) {
  return [&store, key = string_argument(args, "key")] { return null_or(store.remove(key)); };
}

Work secure_store_delete_keys(const json& args, auth::SecureStore& store) {
  return [&store, keys = string_list_argument(args, "keys")] { return null_or(store.remove_keys(keys)); };
}

Work get_device_info(const json&, auth::SecureStore&) {
  // The namespace prefix is needed: the bare name would mean this function itself.
  return []() -> Result<std::string> { return auth::device_info_json(auth::get_device_info()); };
}

Work get_hardware_info(const json&, auth::SecureStore&) {
  return []() -> Result<std::string> { return sysreport::hardware_info_json(sysreport::get_hardware_info()); };
}

Work check_app_location(const json&, auth::SecureStore&) {
  return []() -> Result<std::string> { return applocation::app_location_json(applocation::check_app_location()); };
}

// OnStoreThread is for work that blocks on the credential store, which one thread at a time may
// use. AtOnce work holds up the calling thread until it is done.
enum class Runs { AtOnce, OnStoreThread };

struct Command {
  std::string_view name;
  Work (*prepare)(const json& args, auth::SecureStore& store);
  Runs runs;
};

// A new command needs a prepare function and a row here. A row whose work touches the store must
// say OnStoreThread, since nothing else keeps that work off the calling thread.
constexpr Command kCommands[] = {
    {"secure_store_get", secure_store_get, Runs::OnStoreThread},
    {"secure_store_set", secure_store_set, Runs::OnStoreThread},
    {"secure_store_delete", secure_store_delete, Runs::OnStoreThread},
    {"secure_store_delete_keys", secure_store_delete_keys, Runs::OnStoreThread},
    {"get_device_info", get_device_info, Runs::AtOnce},
    {"get_hardware_info", get_hardware_info, Runs::AtOnce},
    {"check_app_location", check_app_location, Runs::AtOnce},
};

// Exceptions from the work become a failure that names the command, so the page still gets an
// answer.
Result<std::string> run_guarded(const Command& command, const Work& work) {
  try {
    return work();
  } catch (const std::exception& e) {
    return Failure{std::string(command.name) + " failed: " + e.what()};
  } catch (...) {
    return Failure{std::string(command.name) + " failed"};
  }
}

// Credential calls waiting at most; with the bridge's caps on keys and values they hold a few
// hundred MiB at worst, far more calls than the page makes.
constexpr std::size_t MAX_WAITING_CREDENTIAL_CALLS = 4096;

}  // namespace

// The credential store's connection and the thread that alone uses it.
struct HostCommands::Credentials {
  // Declared before the store, which takes its cancellable from the queue. Members are destroyed
  // in reverse order, so the store would go first; that is why the destructor stops the queue
  // explicitly.
  shell::BackgroundQueue queue{MAX_WAITING_CREDENTIAL_CALLS};
  auth::SecureStore store{queue.cancellable()};

  // The store's thread ends before the store goes.
  ~Credentials() { queue.stop(); }
};

HostCommands::HostCommands() : credentials_(std::make_unique<Credentials>()) {}

HostCommands::~HostCommands() = default;

// False means the name is unknown and no answer was sent, so the caller may still deal with the
// call. True means the call has been answered or handed to the store's queue.
bool HostCommands::dispatch_command(Invocation& invocation) {
  const Command* command = nullptr;
  for (const Command& candidate : kCommands) {
    if (invocation.command == candidate.name) command = &candidate;
  }
  if (!command) return false;

  Work work;
  try {
    // Arguments are read before anything is queued, so a mistake in them is answered straight away
    // even while the store is busy.
    work = command->prepare(invocation.args, credentials_->store);
  } catch (const InvalidArgument& invalid) {
    // InvalidArgument does not derive from std::exception, so it needs this handler of its own. A
    // missing key reads "invalid args `key` for command `secure_store_get`: missing required key
    // key".
    shell::send_answer(invocation, Failure{"invalid args `" + invalid.argument + "` for command `" +
                                           std::string(command->name) + "`: " + invalid.reason});
    return true;
  } catch (const std::exception& e) {
    shell::send_answer(invocation, Failure{std::string(command->name) + " failed: " + e.what()});
    return true;
  }
  if (command->runs == Runs::OnStoreThread) {
    // `command` points into the static table, so the copied pointer stays valid for as long as the
    // work waits. The store inside `work` stays valid because the queue is stopped before the
    // store is destroyed.
    shell::answer_later(credentials_->queue, invocation, [command, work = std::move(work)] {
      return run_guarded(*command, work);
    });
  } else {
    shell::send_answer(invocation, run_guarded(*command, work));
  }
  return true;
}

}  // namespace varnel
