/*
 * Checks the JSON envelope that CommandResult produces for values, JSON text and error strings. It
 * also checks that a Responder delivers only its first answer and, when destroyed unanswered,
 * sends an error naming its identifier.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "shell/bridge/command_set.h"

namespace shell {
namespace {

struct EnvelopeCase {
  const char* name;
  std::string envelope;  // of the result
  const char* expected;
};

// The cases show that ordered_json keeps "b" before "a", that a whole double keeps its ".0", and
// that an invalid UTF-8 byte becomes the replacement character U+FFFD.
TEST(CommandResult, EnvelopeCarriesValueOrErrorText) {
  const std::vector<EnvelopeCase> cases = {
      {"null", CommandResult::ok().envelope(), R"({"ok":true,"value":null})"},
      {"rows keep column order", CommandResult::ok(nlohmann::ordered_json::parse(R"([{"b":1,"a":"x"}])")).envelope(),
       R"({"ok":true,"value":[{"b":1,"a":"x"}]})"},
      {"whole double", CommandResult::ok(nlohmann::json(15.0)).envelope(), R"({"ok":true,"value":15.0})"},
      {"text already JSON", CommandResult::okJson(R"([{"b":[0,255]}])").envelope(),
       R"({"ok":true,"value":[{"b":[0,255]}]})"},
      {"error with quotes and unicode", CommandResult::error("forbidden path: /tmp/\"ä\".pdf").envelope(),
       R"({"ok":false,"error":"forbidden path: /tmp/\"ä\".pdf"})"},
      {"invalid UTF-8 is replaced, not fatal", CommandResult::error("bad \xff byte").envelope(),
       "{\"ok\":false,\"error\":\"bad \xef\xbf\xbd byte\"}"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.envelope, c.expected) << c.name;
}

// Global, so the captureless answer lambda can record into it; it is cleared at the start of the
// test that uses it.
std::vector<std::string> answers;

Responder recording(const char* identifier) {
  return Responder(identifier, [](CommandResult result) { answers.push_back(result.envelope()); });
}

// The second answer on `answered` is dropped. The moved-from `dropped` sends nothing, and `moved`
// answers for the command when the scope ends, which gives exactly two envelopes.
TEST(Responder, AnswersOnceAndAnswersForItselfWhenDropped) {
  answers.clear();
  {
    Responder answered = recording("plugin:sql|select");
    answered.answer(CommandResult::ok());
    answered.answer(CommandResult::error("second answer"));
    Responder dropped = recording("plugin:dialog|save");
    Responder moved = std::move(dropped);  // only the holder answers
  }
  EXPECT_EQ(answers,
            (std::vector<std::string>{R"({"ok":true,"value":null})",
                                      R"({"ok":false,"error":"Command plugin:dialog|save ended without an answer"})"}));
}

}  // namespace
}  // namespace shell
