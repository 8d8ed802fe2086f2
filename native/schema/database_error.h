#pragma once

#include <string>
#include <string_view>

struct sqlite3;

namespace sql {

// The one place where SQLite failures become the command set's error text:
// "error returned from database: (code: <extended result code>) <message>".
std::string databaseError(int extendedCode, std::string_view message);

// The same for the last failure on `db`. Call on the thread that owns `db`, before anything else
// runs on it.
std::string databaseError(sqlite3* db);

}  // namespace sql
