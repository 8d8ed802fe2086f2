#pragma once

#include <string>
#include <vector>

#include "schema/sql_command_set.h"

struct sqlite3_stmt;

namespace sql {

// The result column names of `statement`, in order.
std::vector<std::string> columnNames(sqlite3_stmt* statement);

// The current row of `statement` as an object keyed by `names`, each value decoded by its storage
// class: NULL as null, INTEGER as an integer, REAL as a number (NaN and infinities as null), TEXT
// as a string (null when not valid UTF-8), BLOB as an array of byte values. Of two columns with
// one name the later value wins and the key keeps the first one's position.
Json decodeRow(sqlite3_stmt* statement, const std::vector<std::string>& names);

}  // namespace sql
