#pragma once
// The one result type of the host: a value or the text of what went wrong. Result<void> is
// the result of work that gives back nothing but may fail; `return {};` is its success.

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace varnel::shell {

struct Failure {
  std::string message;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(Failure failure) : state_(std::move(failure)) {}

  bool ok() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<T>(state_); }
  const T& value() const& { return std::get<T>(state_); }
  T&& value() && { return std::get<T>(std::move(state_)); }
  const std::string& error() const { return std::get<Failure>(state_).message; }

 private:
  std::variant<T, Failure> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : failure_(std::move(failure)) {}

  bool ok() const { return !failure_.has_value(); }
  explicit operator bool() const { return ok(); }

  const std::string& error() const { return failure_.value().message; }

 private:
  std::optional<Failure> failure_;
};

}  // namespace varnel::shell
