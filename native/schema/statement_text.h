#pragma once

#include <cstddef>
#include <string_view>

namespace sql {

// Reading SQL text the way SQLite's tokenizer does, for statements that cannot be prepared yet
// (they need a table that an earlier statement of the same text creates). Pure functions.

// One past the ";" that ends the statement starting at `begin` (a trigger's inner ";" do not
// end it), or text.size() when no ";" does.
std::size_t statementEnd(std::string_view text, std::size_t begin);

// How many values the statement takes, as sqlite3_bind_parameter_count would answer: "?" takes
// the next number, "?NNN" number NNN, and ":name", "@name", "#name" and "$name" the next number
// at their first use and the same one again after. Placeholders inside strings, quoted names and
// comments do not count.
std::size_t parameterCount(std::string_view statement);

// Whether the statement begins or ends a transaction or a savepoint, or is a VACUUM (which cannot
// run inside one): its first word, after blanks and comments, is BEGIN, COMMIT, END, ROLLBACK,
// SAVEPOINT, RELEASE or VACUUM, in any case.
bool controlsTransaction(std::string_view statement);

}  // namespace sql
