#pragma once

#include <cstddef>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

namespace sql {

// What the page's SQL may never do on a connection: reach other files (ATTACH and DETACH, and so
// VACUUM INTO; only the private temporary database of a plain VACUUM may be attached), change the
// connection's settings (a PRAGMA with an argument, apart from the ones whose argument names what
// to read, such as table_info; and optimize, which writes statistics), or call fts3_tokenizer and
// load_extension. A refused statement
// fails with SQLite's "not authorized". Also switches SQLite's defensive mode on (no writes to
// the schema tables or the pages themselves), extension loading off and the tokenizer function's
// pointer form off. Answers SQLite's result code. No string or blob may be longer than
// kMaxPageValueBytes ("string or blob too big"). Call on the thread that owns `db`.
int guardAgainstThePage(sqlite3* db);

// SQLite's own bound is near 1 GB, and printf or replace() make such a value in memory at once.
inline constexpr std::size_t kMaxPageValueBytes = std::size_t{256} << 20;

// sqlite3_prepare_v3 (no flags) for one statement of the page's own text. On a guarded connection
// the statement may, beyond what the guard refuses always, neither change the schema (CREATE, DROP
// or ALTER of a table, index, trigger, view or virtual table, temporary ones included: a temporary
// trigger or view would act on the connection's later statements, whoever sends them; ANALYZE,
// which makes and fills the planner's statistics table, whose figures steer every query) nor attach
// a database, nor begin or end a transaction or savepoint: the command set makes its own
// transactions, and the migration and the screens' indexes make the schema. Such a statement fails
// with SQLite's "not authorized". What SQLite prepares by itself while a statement runs (a plain
// VACUUM copies through a transaction and a private database of its own) and the command set's
// own statements are not the page's. Call on the thread that owns `db`.
int preparePageStatement(sqlite3* db, const char* text, int bytes, sqlite3_stmt** statement, const char** tail);

// Runs `job` without the authorizer, for statements of our own (the migrations set pragmas), then
// puts it back. Call on the thread that owns `db`.
void withoutPageGuard(sqlite3* db, const std::function<void()>& job);

}  // namespace sql
