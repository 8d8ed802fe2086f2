#pragma once

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace shell {

// What a command answers: a JSON value, or the error text the page's promise rejects with. It is
// kept as the envelope it travels in, so row objects keep their column order whatever JSON type
// built them, and a long answer is wrapped where it lies instead of being copied. Move-only.
class CommandResult {
 public:
  // Memory that an answer counts against a budget of the command set that built it, given back
  // when the answer is dropped (the page has it, or it could not be sent).
  class HeldMemory {
   public:
    virtual ~HeldMemory() = default;
    // Counts `bytes` more, past any limit: copies made while the page takes the answer.
    virtual void countCopies(std::size_t bytes) = 0;
  };

  template <typename Json>
  static CommandResult ok(const Json& value) {
    // Invalid UTF-8 in a text becomes U+FFFD instead of failing the whole answer.
    return okJson(value.dump(-1, ' ', false, Json::error_handler_t::replace));
  }
  static CommandResult ok() { return okJson("null"); }
  // A value already in JSON text. `held`, if any, is what the text counts against its budget; it
  // goes back when the result is dropped, i.e. once the page has the answer.
  static CommandResult okJson(std::string json, std::unique_ptr<HeldMemory> held = nullptr);
  static CommandResult error(const std::string& text);

  CommandResult(CommandResult&&) noexcept = default;
  CommandResult& operator=(CommandResult&&) noexcept = default;

  bool isOk() const { return ok_; }

  // Counts `bytes` more against the budget the answer holds, past its limit if need be: copies
  // made while the page takes an answer that is already built. Nothing for an answer of no budget.
  void countCopies(std::size_t bytes) {
    if (held_) held_->countCopies(bytes);
  }

  // The one form in which answers travel to the page: {"ok":true,"value":V} or
  // {"ok":false,"error":"text"}. The bridge script turns it into a resolved or rejected promise.
  const std::string& envelope() const { return envelope_; }

 private:
  CommandResult(bool ok, std::string envelope, std::unique_ptr<HeldMemory> held)
      : ok_(ok), envelope_(std::move(envelope)), held_(std::move(held)) {}

  bool ok_;
  std::string envelope_;
  std::unique_ptr<HeldMemory> held_;
};

}  // namespace shell
