// The credential-store commands against a real Secret Service (run under scripts/with-keyring).
#include "auth/secure_store.h"

#include <libsecret/secret.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "command_dispatch.h"
#include "main_loop_wait.h"

namespace varnel::auth {
namespace {

// The store class, named before the test fixture below takes its name.
using Store = SecureStore;

// The items as another Secret Service client sees them: service and account attributes only.
const SecretSchema& foreign_schema() {
  // Built once and kept for the whole run. The flag makes libsecret match on attributes alone, so
  // items stored under another schema name are found too. The zeroed remainder of the struct ends
  // the attribute list.
  static const SecretSchema schema = [] {
    SecretSchema s{};
    s.name = "org.example.AnyClient";
    s.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
    s.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return s;
  }();
  return schema;
}

// How many items the Secret Service holds for the service and this account.
size_t items_for(const std::string& account) {
  // The table has no destroy functions and only borrows its strings, so they must outlive the
  // search. The casts are there because GLib takes non-const pointers.
  GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
  g_hash_table_insert(attributes, const_cast<char*>("service"), const_cast<char*>(KEYCHAIN_SERVICE));
  g_hash_table_insert(attributes, const_cast<char*>("account"), const_cast<char*>(account.c_str()));
  GError* error = nullptr;
  // SECRET_SEARCH_ALL is needed to count duplicates; without it the search returns at most one
  // item.
  GList* items = secret_service_search_sync(nullptr, &foreign_schema(), attributes, SECRET_SEARCH_ALL, nullptr, &error);
  g_hash_table_unref(attributes);
  // A failed search leaves the list null and the count 0, so the failure is recorded here to keep
  // 0 from passing as "no items".
  if (error) {
    ADD_FAILURE() << error->message;
    g_error_free(error);
  }
  const size_t count = g_list_length(items);
  g_list_free_full(items, g_object_unref);
  return count;
}

// The process id and a random number keep runs that share one keyring from touching each other's
// items.
std::string run_prefix() {
  std::random_device random;
  return "varnel-test." + std::to_string(getpid()) + "." + std::to_string(random()) + ".";
}

// Gives each test its own keys in the real keyring and removes them afterwards, since stored items
// outlive the process.
class SecureStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // A missing key is a successful get, so an error here means the service itself cannot be
    // reached. That fails the test when VARNEL_KEYRING_SESSION promises a keyring and skips it
    // otherwise; either way the test body does not run.
    const GetResult probe = secure_store_get(key("probe"));
    if (!probe) {
      if (std::getenv("VARNEL_KEYRING_SESSION")) FAIL() << "no Secret Service in the keyring session: " << probe.error();
      GTEST_SKIP() << "no Secret Service reachable (run under scripts/with-keyring): " << probe.error();
    }
  }

  void TearDown() override {
    // Results are ignored because some recorded keys are deliberately invalid and others are
    // already deleted.
    for (const std::string& k : used_) (void)secure_store_delete(k);
  }

  // A key unique to this run and test.
  std::string key(const std::string& name) {
    // The prefix is fixed for the run and the test name comes from the running test, so the same
    // name gives the same key within one test and a different one in another.
    static const std::string prefix = run_prefix();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string k = prefix + test->name() + "." + name;
    used_.push_back(k);
    return k;
  }

  // Keys to delete in TearDown. A key built without key() has to be added by hand.
  std::vector<std::string> used_;
};

TEST_F(SecureStore, GetOfMissingKeyIsNull) {
  const GetResult got = secure_store_get(key("never-stored"));
  ASSERT_TRUE(got.ok()) << got.error();
  EXPECT_EQ(got.value(), std::nullopt);
}

TEST_F(SecureStore, DeleteOfMissingKeySucceeds) {
  EXPECT_TRUE(secure_store_delete(key("never-stored")).ok());
}

TEST_F(SecureStore, SetReplacesAndDeleteRemoves) {
  const std::string k = key("session");
  ASSERT_TRUE(secure_store_set(k, "first").ok());
  ASSERT_TRUE(secure_store_set(k, "second").ok());
  EXPECT_EQ(secure_store_get(k).value(), "second");
  // A get returns a single value and could not show a leftover duplicate, so the items are counted
  // from outside.
  EXPECT_EQ(items_for(k), 1u);

  ASSERT_TRUE(secure_store_delete(k).ok());
  const GetResult after = secure_store_get(k);
  ASSERT_TRUE(after.ok()) << after.error();
  EXPECT_EQ(after.value(), std::nullopt);
}

TEST_F(SecureStore, TextRoundTripsUnchanged) {
  const std::string values[] = {
      "木工デザイン：棚板の厚さ１８ｍｍ",
      "",
      std::string("before\0after", 12),  // an embedded NUL is not cut short
      std::string(4096, 'x'),
  };
  for (const std::string& value : values) {
    // The values differ in byte length, so each gets its own key and none overwrites another.
    const std::string k = key("value" + std::to_string(value.size()));
    ASSERT_TRUE(secure_store_set(k, value).ok());
    const GetResult got = secure_store_get(k);
    ASSERT_TRUE(got.ok()) << got.error();
    EXPECT_EQ(got.value(), value);
  }
}

TEST_F(SecureStore, ItemIsFoundByServiceAndAccount) {
  const std::string k = key("auth.refresh_token");
  ASSERT_TRUE(secure_store_set(k, "r-123").ok());
  GError* error = nullptr;
  // The service name is spelled out instead of using KEYCHAIN_SERVICE, so a change to the name
  // items are stored under fails here; existing items would no longer be found.
  gchar* found = secret_password_lookup_sync(&foreign_schema(), nullptr, &error, "service", "Varnel-Desktop-v4-auth",
                                             "account", k.c_str(), nullptr);
  // The message is only evaluated when the assertion fails, which is when error is set.
  ASSERT_EQ(error, nullptr) << error->message;
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found, "r-123");
  secret_password_free(found);
}

TEST_F(SecureStore, StoredDataThatIsNotUtf8FailsTheGet) {
  const std::string k = key("binary");
  // The bytes 0xff and 0xfe never occur in UTF-8. They are written through libsecret directly, as
  // another program might do.
  SecretValue* value = secret_value_new("\xff\xfe", 2, "application/octet-stream");
  GError* error = nullptr;
  ASSERT_TRUE(secret_password_store_binary_sync(&foreign_schema(), SECRET_COLLECTION_DEFAULT, "test", value, nullptr,
                                                &error, "service", KEYCHAIN_SERVICE, "account", k.c_str(), nullptr))
      << (error ? error->message : "");
  secret_value_unref(value);

  const GetResult got = secure_store_get(k);
  ASSERT_FALSE(got.ok());
  EXPECT_EQ(got.error(), "keyring get '" + k + "' failed: the stored data is not valid UTF-8 text");
}

TEST_F(SecureStore, KeysTheStoreCannotAddressFailToOpen) {
  const std::string bad_bytes = key("bad\xff");
  // Error messages show the invalid byte as U+FFFD, whose UTF-8 form is EF BF BD. The bad byte is
  // the last one of the key, so it is cut off and the replacement appended.
  const std::string shown = bad_bytes.substr(0, bad_bytes.size() - 1) + "\xEF\xBF\xBD";
  const std::string open_error = "keyring open '" + shown + "' failed: the key is not valid UTF-8 text";
  EXPECT_EQ(secure_store_get(bad_bytes).error(), open_error);
  EXPECT_EQ(secure_store_set(bad_bytes, "v").error(), open_error);
  EXPECT_EQ(secure_store_delete(bad_bytes).error(), open_error);

  // The explicit length 3 keeps the NUL and the "b"; a plain literal would end at the NUL.
  const std::string with_nul = key(std::string("a\0b", 3));
  EXPECT_EQ(secure_store_set(with_nul, "v").error(),
            "keyring open '" + with_nul + "' failed: the key contains a NUL character");
  // The part before the NUL was not written either.
  EXPECT_EQ(secure_store_get(with_nul.substr(0, with_nul.find('\0'))).value(), std::nullopt);
}

TEST_F(SecureStore, BulkDeleteTriesEveryKeyAndNamesTheLastFailure) {
  const std::string a = key(std::string("a\0", 2));
  const std::string b = key("b");
  const std::string c = key("c\xff");
  const std::string c_shown = c.substr(0, c.size() - 1) + "\xEF\xBF\xBD";
  ASSERT_TRUE(secure_store_set(b, "to be deleted").ok());

  // Both a and c fail, and the error names c as the later one. The valid key b sits between them,
  // so its removal shows that the first failure did not stop the loop.
  EXPECT_EQ(secure_store_delete_keys({a, b, c}).error(),
            "delete '" + c_shown + "': keyring open '" + c_shown + "' failed: the key is not valid UTF-8 text");
  EXPECT_EQ(secure_store_get(b).value(), std::nullopt);
}

TEST_F(SecureStore, BulkDeleteOfPresentAndMissingKeysSucceeds) {
  const std::string present = key("present");
  ASSERT_TRUE(secure_store_set(present, "x").ok());
  EXPECT_TRUE(secure_store_delete_keys({present, key("absent")}).ok());
  EXPECT_EQ(secure_store_get(present).value(), std::nullopt);
  EXPECT_TRUE(secure_store_delete_keys({}).ok());
}

// The same through the page's command path.
struct Answer {
  bool dispatched = false;
  // A JSON null answer is a filled optional holding null, which differs from nullopt, meaning no
  // answer has arrived.
  std::optional<nlohmann::json> result;
  std::optional<std::string> error;
};

HostCommands& host_commands() {
  static HostCommands commands;
  return commands;
}

// Dispatches without waiting; `answer` is filled in when the main loop delivers it.
void dispatch(const std::string& command, nlohmann::json args, Answer& answer) {
  // The callbacks hold a reference to the answer, so it must stay alive until the main loop has
  // delivered it.
  Invocation invocation;
  invocation.command = command;
  invocation.args = std::move(args);
  invocation.resolve_json = [&answer](const std::string& text) { answer.result = nlohmann::json::parse(text); };
  invocation.reject = [&answer](const std::string& error) { answer.error = error; };
  answer.dispatched = host_commands().dispatch_command(invocation);
}

Answer call(const std::string& command, nlohmann::json args) {
  Answer answer;
  dispatch(command, std::move(args), answer);
  // The store answers through the default main context, so the loop has to run here; a plain wait
  // would never see the answer.
  EXPECT_TRUE(testing_support::run_main_loop_until([&] { return answer.result || answer.error; }));
  return answer;
}

TEST_F(SecureStore, CommandsRoundTripThroughTheDispatcher) {
  const std::string k = key("auth.session_token");
  EXPECT_EQ(call("secure_store_get", {{"key", k}}).result, nlohmann::json(nullptr));
  EXPECT_EQ(call("secure_store_set", {{"key", k}, {"value", "セッション"}}).result, nlohmann::json(nullptr));
  EXPECT_EQ(call("secure_store_get", {{"key", k}}).result, nlohmann::json("セッション"));
  EXPECT_EQ(call("secure_store_delete_keys", {{"keys", {k}}}).result, nlohmann::json(nullptr));
  EXPECT_EQ(call("secure_store_get", {{"key", k}}).result, nlohmann::json(nullptr));
  // Brace lists cannot express an empty JSON array, hence the explicit array().
  EXPECT_EQ(call("secure_store_delete_keys", {{"keys", nlohmann::json::array()}}).result, nlohmann::json(nullptr));
}

TEST_F(SecureStore, CallsInFlightAreAnsweredLaterInCallOrder) {
  const std::string k = key("in-flight");
  std::vector<std::string> order;
  // Sized up front, so the elements the callbacks write to are never moved.
  std::vector<Answer> answers(5);
  const std::vector<std::pair<std::string, nlohmann::json>> calls = {
      {"secure_store_set", {{"key", k}, {"value", "one"}}},
      {"secure_store_set", {{"key", k}, {"value", "two"}}},
      {"secure_store_get", {{"key", k}}},
      {"secure_store_delete", {{"key", k}}},
      {"secure_store_get", {{"key", k}}},
  };
  for (size_t i = 0; i < calls.size(); ++i) {
    Invocation invocation;
    invocation.command = calls[i].first;
    invocation.args = calls[i].second;
    // The index is captured by value because the callback runs after the loop has moved on. Only
    // resolved calls enter the order, so a rejection leaves it short and the wait below fails at
    // its timeout.
    invocation.resolve_json = [&, i](const std::string& text) {
      answers[i].result = nlohmann::json::parse(text);
      order.push_back(std::to_string(i));
    };
    invocation.reject = [&, i](const std::string& error) { answers[i].error = error; };
    ASSERT_TRUE(host_commands().dispatch_command(invocation));
  }
  // Nothing is answered inside the dispatcher: the store's work waits for its own thread.
  EXPECT_TRUE(order.empty());
  ASSERT_TRUE(testing_support::run_main_loop_until([&] { return order.size() == calls.size(); }));
  EXPECT_EQ(order, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
  // The get at index 2 sees the second set, and the one at index 4 sees the delete before it, so
  // the work itself ran in call order and not just the answers.
  EXPECT_EQ(answers[2].result, nlohmann::json("two"));
  EXPECT_EQ(answers[4].result, nlohmann::json(nullptr));
}

TEST_F(SecureStore, KeyAndValueAtTheBridgeCapsRoundTrip) {
  // The caps of the bridge's table: 1 KiB keys, 64 KiB values.
  const std::string prefix = key("");
  // Padding brings the key to exactly 1024 bytes including the run prefix. key() recorded only the
  // unpadded prefix, so the full key is added to the cleanup list by hand.
  const std::string k = prefix + std::string(1024 - prefix.size(), 'k');
  used_.push_back(k);
  const std::string value(64 * 1024, 'v');
  EXPECT_EQ(call("secure_store_set", {{"key", k}, {"value", value}}).result, nlohmann::json(nullptr));
  EXPECT_EQ(call("secure_store_get", {{"key", k}}).result, nlohmann::json(value));
  EXPECT_EQ(call("secure_store_delete_keys", {{"keys", {k}}}).result, nlohmann::json(nullptr));
  EXPECT_EQ(items_for(k), 0u);
}

TEST_F(SecureStore, OneStoreKeepsWorkingAcrossManyOperations) {
  // Uses one Store object directly for all the operations, without the free functions the other
  // tests call.
  Store store;
  const std::string k = key("reused");
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(store.set(k, std::to_string(i)).ok());
    ASSERT_EQ(store.get(k).value(), std::to_string(i));
  }
  EXPECT_TRUE(store.remove_keys({k}).ok());
  EXPECT_EQ(store.get(k).value(), std::nullopt);
}

TEST_F(SecureStore, SetWithoutValueStoresNothing) {
  const std::string k = key("no-value");
  const Answer answer = call("secure_store_set", {{"key", k}});
  // The command was recognised, so dispatching succeeds; the bad arguments are reported through
  // reject.
  EXPECT_TRUE(answer.dispatched);
  EXPECT_EQ(answer.result, std::nullopt);
  EXPECT_EQ(answer.error, "invalid args `value` for command `secure_store_set`: missing required key value");
  EXPECT_EQ(secure_store_get(k).value(), std::nullopt);
}

TEST_F(SecureStore, BulkDeleteWithANonStringKeyDeletesNothing) {
  const std::string k = key("kept");
  ASSERT_TRUE(secure_store_set(k, "kept").ok());
  // The 7 is element 1, counting from zero. The valid key comes before it and still survives,
  // which shows that the whole list is checked before the first delete.
  const Answer answer = call("secure_store_delete_keys", {{"keys", {k, 7}}});
  EXPECT_EQ(answer.error,
            "invalid args `keys` for command `secure_store_delete_keys`: invalid type: integer, expected a string "
            "(element 1)");
  EXPECT_EQ(secure_store_get(k).value(), "kept");
}

TEST_F(SecureStore, KeyWithNulFromThePageFailsToOpen) {
  const std::string good = key("good");
  const std::string bad = key(std::string("bad\0", 4));
  ASSERT_TRUE(secure_store_set(good, "x").ok());
  // A NUL is legal in a JSON string, so this list passes the argument check and fails only when
  // the key is opened. The good key after it is therefore still deleted, unlike in the test above.
  const Answer answer = call("secure_store_delete_keys", {{"keys", {bad, good}}});
  EXPECT_EQ(answer.error,
            "delete '" + bad + "': keyring open '" + bad + "' failed: the key contains a NUL character");
  EXPECT_EQ(secure_store_get(good).value(), std::nullopt);
}

}  // namespace
}  // namespace varnel::auth
