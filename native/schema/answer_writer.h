#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "schema/sql_command_set.h"

namespace sql {

// The JSON text of an answer as it is built, within two bounds: the answer's own length, and the
// answer budget, from which every byte of its buffer is taken before it is allocated (both buffers
// while the text moves to a larger one). The first refusal is final.
class AnswerWriter {
 public:
  enum class Refusal { kNone, kTooLong, kBudgetSpent };

  AnswerWriter(std::size_t maxBytes, AnswerBudget::Share share);

  // Whether `bytes` more stay within the answer's own length; if not, the answer is refused as too
  // long. Takes nothing, so a long value can be turned away before it is read.
  bool admits(std::size_t bytes);
  // Makes room for `bytes` more, and counts `valueBytes` that SQLite holds for the value being
  // written until the next call; false when either bound would be passed. Both are taken at once,
  // so that of several long reads at the same time the first goes on.
  bool reserve(std::size_t bytes, std::size_t valueBytes = 0);
  // Appends `text`; false as reserve().
  bool append(std::string_view text);
  // The next `bytes` characters of the text, to be filled in. REQUIRES: reserve(bytes).
  char* extend(std::size_t bytes);

  Refusal refusal() const { return refusal_; }
  // Ends the text with `closing` (a byte or two that the caller kept out of the bound) and hands
  // it over with the share that its buffer holds. The buffer keeps room beyond the text for the few
  // bytes that wrap the answer on its way to the page, so wrapping it does not copy it.
  Answer finish(std::string_view closing) &&;

 private:
  bool refuse(Refusal why);

  std::size_t maxBytes_;
  AnswerBudget::Share share_;
  std::string text_;
  std::size_t bufferBytes_ = 0;  // taken for text_'s buffer
  std::size_t valueBytes_ = 0;   // taken for the value SQLite holds
  Refusal refusal_ = Refusal::kNone;
};

// What the page is told of a refused answer: "the answer is larger than <n> MiB" past `maxBytes`,
// or that the answers being built at the same time have spent `budget`.
std::string refusalText(AnswerWriter::Refusal refusal, std::size_t maxBytes, const AnswerBudget& budget);

}  // namespace sql
