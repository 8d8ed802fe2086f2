#pragma once

#include <cstddef>
#include <string_view>

#include "schema/sql_command_set.h"

struct sqlite3;

namespace sql {

// These run every statement of `query` on `db` in order, as SQLite splits the text, and bind
// `values` (a JSON array, or null for none) across their placeholders in order. Every statement is
// prepared before the first one runs, and the number of values must equal the number of
// placeholders of all statements together: a call with too few or too many values, or with a
// statement that cannot be prepared, runs nothing ("expected <n> parameter values, got <m>",
// SQLite's error), and a shortfall is never filled with NULL. SQLite reads a text only up to a NUL
// character: a text with one between its statements is refused ("query text holds a NUL
// character"), and one inside a statement fails as SQLite's syntax error.
//
// A text of several statements is all or nothing: it runs as one transaction, begun IMMEDIATE when
// a statement of it writes, and any failure (a constraint, a refusal, an interrupt, an answer past
// its bound, the COMMIT itself) rolls all of it back. On a guarded connection the page's
// statements may not change the schema or control a transaction (page_guard.h). When `db` is
// already inside a transaction, the text runs as part of it and the caller decides what a failure
// undoes. Call them on the thread that owns `db`.

// What a select's answer may take: the length of its JSON text, and the budget that the answers
// being built at the same time share.
struct AnswerBounds {
  std::size_t maxBytes = kMaxAnswerBytes;
  AnswerBudget budget{kAnswerBudgetBytes};  // one of its own unless given
};

// Answers the rows that the statements yield, as the JSON text of an array of row objects. Stops,
// failing with "the answer is larger than <n> MiB", once that text would pass `bounds.maxBytes`,
// and with "the answers being built are larger than <n> MiB together; try again when other reads
// have finished" once it would pass what is left of the budget.
Result<Answer> selectRows(sqlite3* db, std::string_view query, const Json& values, const AnswerBounds& bounds = {});

// Answers [rows changed by the statements, the connection's last inserted row id].
Result<Json> executeStatements(sqlite3* db, std::string_view query, const Json& values);

}  // namespace sql
