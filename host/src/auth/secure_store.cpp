/*
 * Reads, writes and deletes credential items through libsecret's blocking calls. Each operation
 * first checks its key, then gets the kept connection or opens one, and addresses the item by an
 * attribute table built from the key. An error from a libsecret call drops the connection, so a
 * broken session is not used again. The connection is shared by the operations without a lock, so
 * calls on one store must not overlap. The free functions at the end run the same operations on a
 * temporary store.
 */
#include "auth/secure_store.h"

// For the session's object path, to close the session when the connection is dropped.
#define SECRET_API_SUBJECT_TO_CHANGE
#include <libsecret/secret.h>

#include "auth/utf8_text.h"

namespace varnel::auth {

using shell::Failure;
using shell::Result;

namespace {

// These deleters give back what GLib and libsecret hand over to the caller. A unique_ptr skips its
// deleter when it holds null, so an unset error or a missing value needs no test.
struct GErrorFree {
  void operator()(GError* e) const { g_error_free(e); }
};
struct SecretValueUnref {
  void operator()(SecretValue* v) const { secret_value_unref(v); }
};
struct HashTableUnref {
  void operator()(GHashTable* t) const { g_hash_table_unref(t); }
};
struct ObjectUnref {
  void operator()(gpointer o) const { g_object_unref(o); }
};

using ErrorPtr = std::unique_ptr<GError, GErrorFree>;
using ValuePtr = std::unique_ptr<SecretValue, SecretValueUnref>;
using AttributesPtr = std::unique_ptr<GHashTable, HashTableUnref>;
using ServicePtr = std::unique_ptr<SecretService, ObjectUnref>;

// Items are matched by service and account alone, whoever wrote them.
const SecretSchema& credential_schema() {
  // Built once and kept for the life of the process, so its address can be passed to each call.
  // The zeroed entries after the two attributes end the list for libsecret.
  static const SecretSchema schema = [] {
    SecretSchema s{};
    s.name = "com.orvik.varnel.desktop.Credential";
    s.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
    s.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return s;
  }();
  return schema;
}

// The key as it appears in an error text; the page only receives well-formed text.
std::string shown(const std::string& key) { return utf8_lossy(key); }

// A call can report failure without setting an error; the text is then "unknown error".
std::string describe(const GError* error) {
  return error && error->message ? utf8_lossy(error->message) : std::string("unknown error");
}

// The attribute table borrows the entry's strings; it must not outlive the entry.
AttributesPtr attributes_of(const Entry& entry) {
  // No destroy functions are given, so freeing the table leaves the borrowed strings alone.
  GHashTable* table = g_hash_table_new(g_str_hash, g_str_equal);
  g_hash_table_insert(table, const_cast<char*>("service"), const_cast<char*>(entry.service.c_str()));
  g_hash_table_insert(table, const_cast<char*>("account"), const_cast<char*>(entry.account.c_str()));
  return AttributesPtr(table);
}

// Step "get" and key "token" with the reason "timeout" give "keyring get 'token' failed: timeout".
Failure failure(const char* step, const std::string& key, const std::string& reason) {
  return Failure{std::string("keyring ") + step + " '" + shown(key) + "' failed: " + reason};
}

}  // namespace

// The store's own SecretService proxy with its own session on the daemon, kept between
// operations. Closing it ends the session on the daemon, which would otherwise keep it until the
// host exits.
class SecretConnection {
 public:
  // secret_service_open_sync makes a new proxy, unlike secret_service_get_sync, which shares one
  // across the process; closing this session therefore disturbs no other user of libsecret. The
  // flag has the session set up during the open, so a failure to do so is reported here.
  static Result<std::unique_ptr<SecretConnection>> open(GCancellable* cancellable) {
    GError* raw = nullptr;
    SecretService* service =
        secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, cancellable, &raw);
    if (!service) {
      ErrorPtr error(raw);
      return Failure{describe(error.get())};
    }
    return std::unique_ptr<SecretConnection>(new SecretConnection(service));
  }

  ~SecretConnection() {
    // The path is null when the proxy has no session. The proxy itself is still alive here,
    // because members are released only after the destructor's body.
    if (const gchar* session = secret_service_get_session_dbus_path(service_.get())) {
      GDBusProxy* proxy = G_DBUS_PROXY(service_.get());
      GDBusConnection* bus = g_dbus_proxy_get_connection(proxy);
      if (!g_dbus_connection_is_closed(bus)) {
        // No cancellable is passed, so the session is closed even after the store's calls were
        // cancelled. The call waits for the reply, and a failure is ignored because a destructor
        // has no one to tell.
        GVariant* reply =
            g_dbus_connection_call_sync(bus, g_dbus_proxy_get_name(proxy), session, "org.freedesktop.Secret.Session",
                                        "Close", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        if (reply) g_variant_unref(reply);
      }
    }
  }

  SecretService* service() const { return service_.get(); }
  // Looks at the bus connection alone, not at whether the daemon still knows the session.
  bool closed() const { return g_dbus_connection_is_closed(g_dbus_proxy_get_connection(G_DBUS_PROXY(service_.get()))); }

 private:
  // Takes over the caller's reference without adding one.
  explicit SecretConnection(SecretService* service) : service_(service) {}

  ServicePtr service_;
};

Result<Entry> open_entry(const std::string& key) {
  // Secret Service attributes are D-Bus strings: UTF-8 without NUL characters.
  if (!is_valid_utf8(key)) return failure("open", key, "the key is not valid UTF-8 text");
  // The UTF-8 check accepts NUL, so this needs a test of its own. The attributes are C strings: a
  // key of "a", NUL, "b" would otherwise address the item of "a".
  if (key.find('\0') != std::string::npos) return failure("open", key, "the key contains a NUL character");
  return Entry{KEYCHAIN_SERVICE, key};
}

// A given cancellable gets a reference of its own, so the caller may release theirs; without one a
// fresh object is made, and the member is never null.
SecureStore::SecureStore(GCancellable* cancellable)
    : cancellable_(cancellable ? G_CANCELLABLE(g_object_ref(cancellable)) : g_cancellable_new()) {}

// Defined here because destroying the connection needs its complete type, which the header only
// declares.
SecureStore::~SecureStore() = default;

Result<SecretConnection*> SecureStore::connection() {
  // If the new open fails, no connection is kept and the next operation tries again.
  if (connection_ && connection_->closed()) connection_.reset();
  if (!connection_) {
    auto opened = SecretConnection::open(cancellable_.get());
    if (!opened) return Failure{opened.error()};
    connection_ = std::move(opened).value();
  }
  // The pointer is borrowed and dangles once connection_ is reset.
  return connection_.get();
}

// The key is checked before the connection is asked for, so a bad key causes no bus traffic and is
// reported as an "open" failure. A connection that cannot be had is reported under the caller's
// own step.
Result<SecureStore::Reached> SecureStore::reach(const char* step, const std::string& key) {
  const Result<Entry> opened = open_entry(key);
  if (!opened) return Failure{opened.error()};
  const Result<SecretConnection*> connected = this->connection();
  if (!connected) return failure(step, key, connected.error());
  return Reached{connected.value(), opened.value()};
}

GetResult SecureStore::get(const std::string& key) {
  const auto reached = reach("get", key);
  if (!reached) return Failure{reached.error()};
  SecretConnection* connection = reached.value().connection;
  // The table points into the entry held by `reached`, which is declared earlier and so outlives
  // it.
  AttributesPtr attributes = attributes_of(reached.value().entry);
  GError* raw = nullptr;
  ValuePtr value(secret_service_lookup_sync(connection->service(), &credential_schema(), attributes.get(),
                                            cancellable_.get(), &raw));
  ErrorPtr error(raw);
  // A null value alone does not tell a missing item from a failed lookup; only the error does.
  if (error) {
    // From here on `connection` dangles and must not be used.
    connection_.reset();
    return failure("get", key, describe(error.get()));
  }
  if (!value) return std::optional<std::string>();

  gsize length = 0;
  const gchar* data = secret_value_get(value.get(), &length);
  std::string text(data ? data : "", data ? length : 0);
  // The fault lies in the item's data, not in the session, so the connection is kept.
  if (!is_valid_utf8(text)) return failure("get", key, "the stored data is not valid UTF-8 text");
  return std::optional<std::string>(std::move(text));
}

Result<void> SecureStore::set(const std::string& key, const std::string& value) {
  const auto reached = reach("set", key);
  if (!reached) return Failure{reached.error()};
  SecretConnection* connection = reached.value().connection;
  AttributesPtr attributes = attributes_of(reached.value().entry);
  // The length is passed explicitly, so a value holding NUL characters is stored whole.
  ValuePtr secret(secret_value_new(value.data(), static_cast<gssize>(value.size()), "text/plain"));
  const std::string label = "Varnel: " + key;
  GError* raw = nullptr;
  // Storing with the same attributes replaces the value of an existing item.
  const gboolean stored = secret_service_store_sync(connection->service(), &credential_schema(), attributes.get(),
                                                    SECRET_COLLECTION_DEFAULT, label.c_str(), secret.get(),
                                                    cancellable_.get(), &raw);
  ErrorPtr error(raw);
  if (!stored || error) {
    connection_.reset();
    return failure("set", key, describe(error.get()));
  }
  return {};
}

Result<void> SecureStore::remove(const std::string& key) {
  const auto reached = reach("delete", key);
  if (!reached) return Failure{reached.error()};
  SecretConnection* connection = reached.value().connection;
  AttributesPtr attributes = attributes_of(reached.value().entry);
  GError* raw = nullptr;
  // Nothing deleted without an error means there was no such item, which is fine.
  secret_service_clear_sync(connection->service(), &credential_schema(), attributes.get(), cancellable_.get(), &raw);
  ErrorPtr error(raw);
  if (error) {
    connection_.reset();
    return failure("delete", key, describe(error.get()));
  }
  return {};
}

Result<void> SecureStore::remove_keys(const std::vector<std::string>& keys) {
  Result<void> last;
  // A failure does not stop the loop, and a later one replaces it: if "a" and "b" fail out of "a",
  // "b", "c", then "c" is still deleted and the error names "b". An empty list succeeds.
  for (const std::string& key : keys) {
    if (const Result<void> removed = remove(key); !removed) last = Failure{"delete '" + shown(key) + "': " + removed.error()};
  }
  return last;
}

// The temporary store lives until the result is made. It gets no cancellable from outside, so the
// caller cannot break off the wait.
GetResult secure_store_get(const std::string& key) { return SecureStore().get(key); }

Result<void> secure_store_set(const std::string& key, const std::string& value) {
  return SecureStore().set(key, value);
}

Result<void> secure_store_delete(const std::string& key) { return SecureStore().remove(key); }

// One store serves the whole list, so the keys share a session unless a failure drops it.
Result<void> secure_store_delete_keys(const std::vector<std::string>& keys) {
  return SecureStore().remove_keys(keys);
}

}  // namespace varnel::auth
