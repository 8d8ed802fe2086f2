// Reading every value of the current row, as the command set decodes it, so that the bare-API side
// of a benchmark does the same work; the sum keeps the reads from being optimised away.
#pragma once

#include <sqlite3.h>

#include <cstddef>

inline std::size_t readRow(sqlite3_stmt* statement) {
  std::size_t sink = 0;
  for (int column = 0; column < sqlite3_column_count(statement); ++column) {
    switch (sqlite3_column_type(statement, column)) {
      case SQLITE_INTEGER:
        sink += static_cast<std::size_t>(sqlite3_column_int64(statement, column));
        break;
      case SQLITE_FLOAT:
        sink += static_cast<std::size_t>(sqlite3_column_double(statement, column));
        break;
      case SQLITE_TEXT:
        sink += static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
        break;
      default:
        break;
    }
  }
  return sink;
}
