#pragma once

#include <string>
#include <string_view>

#include "schema/sql_command_set.h"

namespace sql {

// The file name that a load URL names: "sqlite:" followed by a plain file name (not empty, no "/",
// no "..", no NUL, "#" or "?", no blank at either end, not a "-wal", "-shm" or "-journal" side
// file), so the page can open nothing but a database of its own in the configuration directory.
// Anything else answers "invalid connection url: <url>".
Result<std::string> databaseFileName(std::string_view url);

}  // namespace sql
