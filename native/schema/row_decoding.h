#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "schema/sql_command_set.h"

struct sqlite3_stmt;

namespace sql {

// The length of an answer's JSON text (an array of row objects), counted while its rows are
// decoded, against a bound. Reals count as their longest form, so the count may run a little high.
class AnswerSize {
 public:
  explicit AnswerSize(std::size_t limit) : limit_(limit) {}

  // Adds `bytes`; false once the count has passed the limit.
  bool add(std::size_t bytes);
  // Whether `bytes` more would still fit, without adding them.
  bool fits(std::size_t bytes) const { return used_ <= limit_ && bytes <= limit_ - used_; }

 private:
  std::size_t limit_;
  std::size_t used_ = 2;  // the array's brackets
};

// The result column names of `statement`, in order.
std::vector<std::string> columnNames(sqlite3_stmt* statement);

// The current row of `statement` as an object keyed by `names`, each value decoded by its storage
// class: NULL as null, INTEGER as an integer, REAL as a number (NaN and infinities as null), TEXT
// as a string (null when not valid UTF-8), BLOB as an array of byte values. Of two columns with
// one name the later value wins and the key keeps the first one's position. The row's JSON length
// is added to `size`; nullopt once that passes its limit, before a long value is read.
std::optional<Json> decodeRow(sqlite3_stmt* statement, const std::vector<std::string>& names, AnswerSize& size);

}  // namespace sql
