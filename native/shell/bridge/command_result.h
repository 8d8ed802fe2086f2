#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace shell {

// What a command answers: a JSON value, or the error text the page's promise rejects with.
// The value is kept as JSON text, so row objects keep their column order whatever JSON type
// built them.
class CommandResult {
 public:
  template <typename Json>
  static CommandResult ok(const Json& value) {
    // Invalid UTF-8 in a text becomes U+FFFD instead of failing the whole answer.
    return CommandResult(true, value.dump(-1, ' ', false, Json::error_handler_t::replace));
  }
  static CommandResult ok() { return CommandResult(true, "null"); }
  static CommandResult error(std::string text) { return CommandResult(false, std::move(text)); }

  bool isOk() const { return ok_; }
  // The value's JSON text when isOk(), else the error text.
  const std::string& text() const { return text_; }

  // The one form in which answers travel to the page: {"ok":true,"value":V} or
  // {"ok":false,"error":"text"}. The bridge script turns it into a resolved or rejected promise.
  std::string envelope() const;

 private:
  CommandResult(bool ok, std::string text) : ok_(ok), text_(std::move(text)) {}

  bool ok_;
  std::string text_;
};

}  // namespace shell
