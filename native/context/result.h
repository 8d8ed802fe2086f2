#pragma once

#include <string>
#include <utility>
#include <variant>

namespace context {

// The text of a failure, as the caller will show it.
struct Error {
  std::string message;
};

// A value or the reason there is none. Failures travel as values and are turned into
// messages once, where they leave the native side.
template <class T>
class Result {
 public:
  // A value or an Error converts where the return type says which Result it is.
  Result(T value) : state_(std::move(value)) {}
  Result(context::Error error) : state_(std::move(error)) {}

  // Named, for where the type is spelled out: Result<Json>::Error(text).
  static Result Ok(T value) { return Result(std::move(value)); }
  static Result Error(std::string text) { return Result(context::Error{std::move(text)}); }

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // REQUIRES: ok().
  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }

  // REQUIRES: !ok().
  const std::string& error() const { return std::get<1>(state_).message; }

 private:
  std::variant<T, context::Error> state_;
};

// Success without a value, or a failure.
using Status = Result<std::monostate>;

inline Status okStatus() { return std::monostate{}; }

}  // namespace context
