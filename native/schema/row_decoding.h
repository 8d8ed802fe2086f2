#pragma once

#include <string>
#include <vector>

#include "schema/answer_writer.h"

struct sqlite3_stmt;

namespace sql {

// How the rows of one statement are written into an answer: as objects keyed by the result
// column names, in order. Of two columns with one name the later value wins and the key keeps the
// first one's position. Read the layout at the statement's first row: a statement prepared again
// then has the columns of the schema as it now is.
class RowLayout {
 public:
  explicit RowLayout(sqlite3_stmt* statement);

  // Writes the current row of `statement`, each value by its storage class: NULL as null, INTEGER
  // as an integer, REAL as a number (NaN and infinities as null), TEXT as a string (null when not
  // valid UTF-8), BLOB as an array of byte values. False once `out` refuses, before a long value is
  // read when its length alone passes the answer's bound.
  bool write(sqlite3_stmt* statement, AnswerWriter& out) const;

 private:
  struct Member {
    std::string key;  // the name as JSON text, and the colon
    int column;       // the last column of that name
  };
  std::vector<Member> members_;
};

// The compact form of rows, for many of them: each row an array of its values in column order,
// each value as RowLayout writes it, and the column names once beside them.
bool writeRowValues(sqlite3_stmt* statement, AnswerWriter& out);
// The result column names of `statement` as an array of texts, invalid UTF-8 as U+FFFD.
bool writeColumnNames(sqlite3_stmt* statement, AnswerWriter& out);

}  // namespace sql
