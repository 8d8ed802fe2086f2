/*
 * Formats SQLite failures as one error string; the sqlite3* overload reads that connection's last
 * extended code and message.
 */
#include "schema/database_error.h"

#include <sqlite3.h>

namespace sql {

std::string databaseError(int extendedCode, std::string_view message) {
  std::string text = "error returned from database: (code: ";
  text += std::to_string(extendedCode);
  text += ") ";
  text += message;
  return text;
}

std::string databaseError(sqlite3* db) { return databaseError(sqlite3_extended_errcode(db), sqlite3_errmsg(db)); }

}  // namespace sql
