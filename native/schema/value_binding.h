#pragma once

#include <cstddef>

#include "schema/sql_command_set.h"

struct sqlite3_stmt;

namespace sql {

// Binds values[first], values[first + 1], ... to the placeholders 1..n of `statement`, by JSON
// kind: null as NULL, a string as TEXT, every number as a 64-bit float, and true, false, arrays
// and objects as TEXT holding their JSON form. Returns SQLite's result code.
// REQUIRES: values is an array with at least first + n elements.
int bindValues(sqlite3_stmt* statement, const Json& values, std::size_t first, std::size_t n);

}  // namespace sql
