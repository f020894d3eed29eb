#pragma once
// The page's small secrets in the desktop's credential store (the Secret Service),
// one item per key: service KEYCHAIN_SERVICE, account = key.

#include <gio/gio.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/result.h"

namespace varnel::auth {

inline constexpr const char* KEYCHAIN_SERVICE = "Varnel-Desktop-v4-auth";

// An addressed item; holds no connection, the store is reached only by the operations.
struct Entry {
  std::string service;
  std::string account;
};

// Addresses the item for a key without touching the store. A key the Secret Service cannot
// carry as an attribute (not valid UTF-8, or holding a NUL character) gives the "keyring open"
// error.
shell::Result<Entry> open_entry(const std::string& key);

// A read gives the stored text, or nothing when no item exists.
using GetResult = shell::Result<std::optional<std::string>>;

class SecretConnection;

// The credential store through one Secret Service proxy with a session of its own, opened at
// the first operation and kept for the next (opening one costs several D-Bus round trips and a
// key exchange). One that failed is dropped and the next operation opens a new one. The operations block on D-Bus: use one from one thread at a time,
// never the main loop's.
class SecureStore {
 public:
  // Blocking calls give up when `cancellable` (may be null) is cancelled.
  explicit SecureStore(GCancellable* cancellable = nullptr);
  ~SecureStore();
  SecureStore(const SecureStore&) = delete;
  SecureStore& operator=(const SecureStore&) = delete;

  GetResult get(const std::string& key);
  shell::Result<void> set(const std::string& key, const std::string& value);
  shell::Result<void> remove(const std::string& key);
  // Tries every key; fails with the last failure.
  shell::Result<void> remove_keys(const std::vector<std::string>& keys);

 private:
  // The kept connection, opened anew when there is none or it was closed.
  shell::Result<SecretConnection*> connection();

  // The addressed item and the connection to reach it on, or why not.
  struct Reached {
    SecretConnection* connection;
    Entry entry;
  };
  shell::Result<Reached> reach(const char* step, const std::string& key);

  struct Unref {
    void operator()(GCancellable* c) const { g_object_unref(c); }
  };
  std::unique_ptr<GCancellable, Unref> cancellable_;
  std::unique_ptr<SecretConnection> connection_;
};

// Each of these opens a proxy and session for the one operation and closes them after.
GetResult secure_store_get(const std::string& key);
shell::Result<void> secure_store_set(const std::string& key, const std::string& value);
shell::Result<void> secure_store_delete(const std::string& key);
shell::Result<void> secure_store_delete_keys(const std::vector<std::string>& keys);

}  // namespace varnel::auth
