#pragma once

#include <cstddef>
#include <functional>

struct sqlite3;

namespace sql {

// What the page's SQL may not do on a connection: reach other files (ATTACH and DETACH, and so
// VACUUM INTO; only the private temporary database of a plain VACUUM may be attached), change the
// connection's settings (a PRAGMA with an argument, apart from the ones whose argument names what
// to read, such as table_info), or call fts3_tokenizer and load_extension. A refused statement
// fails with SQLite's "not authorized". Also switches SQLite's defensive mode on (no writes to
// the schema tables or the pages themselves) and extension loading off. Answers SQLite's result
// code. fts3_tokenizer itself is replaced by a function that always fails ("fts3_tokenizer is not
// allowed"), for the calls the authorizer never sees. No string or blob may be longer than
// kMaxPageValueBytes ("string or blob too big"). Call on the thread that owns `db`.
int guardAgainstThePage(sqlite3* db);

// SQLite's own bound is near 1 GB, and printf or replace() make such a value in memory at once.
inline constexpr std::size_t kMaxPageValueBytes = std::size_t{256} << 20;

// Runs `job` without the authorizer, for statements of our own (the migrations set pragmas), then
// puts it back. Call on the thread that owns `db`.
void withoutPageGuard(sqlite3* db, const std::function<void()>& job);

}  // namespace sql
