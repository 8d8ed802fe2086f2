#include "schema/answer_writer.h"

#include <algorithm>
#include <utility>

namespace sql {
namespace {

// Room in every buffer beyond its text: for the closing bracket, and for the envelope of the bridge
// ({"ok":true,"value": and }).
constexpr std::size_t kWrappingRoom = 32;

}  // namespace

AnswerWriter::AnswerWriter(std::size_t maxBytes, AnswerBudget::Share share)
    : maxBytes_(maxBytes), share_(std::move(share)) {}

bool AnswerWriter::refuse(Refusal why) {
  if (refusal_ == Refusal::kNone) refusal_ = why;
  return false;
}

bool AnswerWriter::admits(std::size_t bytes) {
  if (refusal_ != Refusal::kNone) return false;
  return bytes <= maxBytes_ - text_.size() || refuse(Refusal::kTooLong);
}

bool AnswerWriter::reserve(std::size_t bytes, std::size_t valueBytes) {
  share_.release(std::exchange(valueBytes_, 0));
  if (!admits(bytes)) return false;
  const std::size_t needed = text_.size() + bytes;
  if (needed + kWrappingRoom <= text_.capacity()) {
    if (!share_.grow(valueBytes)) return refuse(Refusal::kBudgetSpent);
    valueBytes_ = valueBytes;
    return true;
  }
  // Growing by half keeps the moves few, and a long value leaves room for the rest of its row; the
  // last move stops at the answer's bound.
  const std::size_t grown = std::max(needed + needed / 16, text_.size() + text_.size() / 2);
  const std::size_t capacity = std::min(grown, maxBytes_) + kWrappingRoom;
  // An empty string's reserve allocates exactly this much (and its NUL). The old buffer counts
  // until the text has moved out of it.
  const std::size_t buffer = capacity + 1;
  if (!share_.grow(buffer + valueBytes)) return refuse(Refusal::kBudgetSpent);
  valueBytes_ = valueBytes;
  std::string larger;
  larger.reserve(capacity);
  larger.append(text_);
  text_.swap(larger);
  larger = std::string();
  share_.release(std::exchange(bufferBytes_, buffer));
  return true;
}

bool AnswerWriter::append(std::string_view text) {
  if (!reserve(text.size())) return false;
  text_.append(text);
  return true;
}

char* AnswerWriter::extend(std::size_t bytes) {
  const std::size_t start = text_.size();
  text_.resize(start + bytes);
  return text_.data() + start;
}

Answer AnswerWriter::finish(std::string_view closing) && {
  share_.release(std::exchange(valueBytes_, 0));
  text_.append(closing);  // within the room every buffer keeps
  return Answer{std::move(text_), std::move(share_)};
}

std::string refusalText(AnswerWriter::Refusal refusal, std::size_t maxBytes, const AnswerBudget& budget) {
  if (refusal == AnswerWriter::Refusal::kTooLong) {
    return "the answer is larger than " + std::to_string(maxBytes >> 20) + " MiB";
  }
  return "the answers being built are larger than " + std::to_string(budget.limit() >> 20) +
         " MiB together; try again when other reads have finished";
}

}  // namespace sql
