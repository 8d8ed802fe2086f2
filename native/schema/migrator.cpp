/*
 * Applies an ordered list of SQL migrations to an open SQLite connection and keeps their record in
 * schema_migrations. applyMigrations makes that table, refuses a file with an unfinished row, a
 * version the list lacks or a changed checksum, then hands each entry not yet recorded to apply,
 * which runs it and inserts its bookkeeping row inside one BEGIN IMMEDIATE transaction and rolls
 * back on any failure. Failures are sorted into kFailed or kPassing by the connection's extended
 * error code, so a busy or failing file can be tried again on a later load.
 */
#include "schema/migrator.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "schema/checksum.h"
#include "schema/database_error.h"

namespace sql {
namespace {

constexpr char kCreateBookkeeping[] = R"(CREATE TABLE IF NOT EXISTS schema_migrations (
    version BIGINT PRIMARY KEY,
    description TEXT NOT NULL,
    installed_on TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    success BOOLEAN NOT NULL,
    checksum BLOB NOT NULL,
    execution_time BIGINT NOT NULL
))";

using Outcome = MigrationOutcome;
using Kind = MigrationOutcome::Kind;
using Checksum = std::vector<unsigned char>;

// Lets a unique_ptr finalize the prepared statement on every return path.
struct Finalize {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

Outcome failed(std::string error) { return {Kind::kFailed, std::move(error)}; }

// Another program holding the file, a full disk or an I/O error pass; the migration itself is not
// at fault.
bool isPassing(int code) {
  // Masks an extended code down to its primary code, so for example SQLITE_BUSY_SNAPSHOT counts as
  // SQLITE_BUSY.
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
      return true;
    default:
      return false;
  }
}

// REQUIRES: `db` still reports the failure (nothing ran since).
Outcome databaseFailed(sqlite3* db, std::string error) {
  return {isPassing(sqlite3_extended_errcode(db)) ? Kind::kPassing : Kind::kFailed, std::move(error)};
}

Outcome bookkeepingFailed(sqlite3* db) {
  return databaseFailed(db, "while executing migrations: " + databaseError(db));
}

// Runs each statement of sql in turn and stops at the first error, which stays on the connection
// for databaseError.
bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

Statement prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  // On failure raw stays null; callers treat an empty Statement as a database failure whose error
  // is still on db.
  sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  return Statement(raw);
}

// The lowest version recorded as begun and not finished, if any. False on a database failure.
bool findUnfinished(sqlite3* db, std::int64_t* version, bool* found) {
  Statement statement =
      prepare(db, "SELECT version FROM schema_migrations WHERE success = FALSE ORDER BY version LIMIT 1");
  if (!statement) return false;
  const int rc = sqlite3_step(statement.get());
  *found = rc == SQLITE_ROW;
  if (*found) *version = sqlite3_column_int64(statement.get(), 0);
  // SQLITE_DONE only means there is no unfinished row; any other code is a failure.
  return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

bool readApplied(sqlite3* db, std::map<std::int64_t, Checksum>* applied) {
  Statement statement = prepare(db, "SELECT version, checksum FROM schema_migrations ORDER BY version");
  if (!statement) return false;
  int rc;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    // A NULL checksum reads as an empty vector, which differs from every SHA-384 digest.
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement.get(), 1));
    const int size = sqlite3_column_bytes(statement.get(), 1);
    (*applied)[sqlite3_column_int64(statement.get(), 0)] =
        bytes == nullptr ? Checksum() : Checksum(bytes, bytes + size);
  }
  return rc == SQLITE_DONE;
}

bool recordApplied(sqlite3* db, const SchemaMigration& migration, const Sha384Digest& checksum) {
  // execution_time starts at -1 and is replaced after COMMIT by recordExecutionTime, so a row left
  // at -1 had its time go unstored; the SQLITE_STATIC binds rely on the statement being stepped
  // and finalized before this function returns.
  Statement statement =
      prepare(db,
              "INSERT INTO schema_migrations (version, description, success, checksum, execution_time) "
              "VALUES (?1, ?2, TRUE, ?3, -1)");
  return statement && sqlite3_bind_int64(statement.get(), 1, migration.version) == SQLITE_OK &&
         sqlite3_bind_text64(statement.get(), 2, migration.description.data(), migration.description.size(),
                             SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK &&
         sqlite3_bind_blob64(statement.get(), 3, checksum.data(), checksum.size(), SQLITE_STATIC) == SQLITE_OK &&
         sqlite3_step(statement.get()) == SQLITE_DONE;
}

bool recordExecutionTime(sqlite3* db, std::int64_t version, std::int64_t nanoseconds) {
  Statement statement = prepare(db, "UPDATE schema_migrations SET execution_time = ?1 WHERE version = ?2");
  return statement && sqlite3_bind_int64(statement.get(), 1, nanoseconds) == SQLITE_OK &&
         sqlite3_bind_int64(statement.get(), 2, version) == SQLITE_OK && sqlite3_step(statement.get()) == SQLITE_DONE;
}

// The checksum recorded for one version, read inside the migration's own transaction.
bool readRecorded(sqlite3* db, std::int64_t version, std::optional<Checksum>* recorded) {
  Statement statement = prepare(db, "SELECT checksum FROM schema_migrations WHERE version = ?1");
  if (!statement || sqlite3_bind_int64(statement.get(), 1, version) != SQLITE_OK) return false;
  const int rc = sqlite3_step(statement.get());
  if (rc == SQLITE_ROW) {
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement.get(), 0));
    const int size = sqlite3_column_bytes(statement.get(), 0);
    *recorded = bytes == nullptr ? Checksum() : Checksum(bytes, bytes + size);
  }
  return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

Outcome modified(std::int64_t version) {
  return failed("migration " + std::to_string(version) + " was previously applied but has been modified");
}

Outcome apply(sqlite3* db, const SchemaMigration& migration, const Sha384Digest& checksum) {
  // The measured time includes waiting for the write lock, the script and the bookkeeping insert.
  const auto start = std::chrono::steady_clock::now();
  // IMMEDIATE takes the write lock first, so a second program starting on the same file waits here
  // while the first migrates instead of failing on the bookkeeping row afterwards.
  if (!exec(db, "BEGIN IMMEDIATE")) return bookkeepingFailed(db);
  // Rolls back after a failure; the error text is taken before, since ROLLBACK replaces it.
  auto undo = [db](Outcome outcome) {
    exec(db, "ROLLBACK");
    return outcome;
  };
  std::optional<Checksum> recorded;
  if (!readRecorded(db, migration.version, &recorded)) return undo(bookkeepingFailed(db));
  // Another connection recorded this version after readApplied: the same checksum means nothing to
  // do, a different one is refused, and both roll back the otherwise empty transaction.
  if (recorded) {
    const bool same = *recorded == Checksum(checksum.begin(), checksum.end());
    return undo(same ? Outcome{} : modified(migration.version));
  }
  // SQLite's own script runner: each statement is prepared once the earlier ones have made the
  // tables it names.
  if (!exec(db, migration.sql.c_str())) {
    return undo(databaseFailed(db, "while executing migration " + std::to_string(migration.version) + ": " +
                                       databaseError(db)));
  }
  // The bookkeeping row commits together with the script, so the file never records a version
  // without its changes or the reverse.
  if (!recordApplied(db, migration, checksum) || !exec(db, "COMMIT")) return undo(bookkeepingFailed(db));
  const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
  // Runs in autocommit after COMMIT, so a failure here leaves the entry applied and reports only
  // kAppliedUntimed.
  if (!recordExecutionTime(db, migration.version, elapsed.count())) {
    return {Kind::kAppliedUntimed, "while executing migrations: " + databaseError(db)};
  }
  return {};
}

}  // namespace

MigrationOutcome applyMigrations(sqlite3* db, const std::vector<SchemaMigration>& migrations) {
  // IF NOT EXISTS lets this run on every load; it commits on its own, outside any entry's
  // transaction.
  if (!exec(db, kCreateBookkeeping)) return bookkeepingFailed(db);
  std::int64_t unfinished = 0;
  bool found = false;
  // Checked before versions and checksums, so a file with both an unfinished row and an unknown
  // version names the unfinished one.
  if (!findUnfinished(db, &unfinished, &found)) return bookkeepingFailed(db);
  if (found) {
    return failed("migration " + std::to_string(unfinished) +
                  " is partially applied; fix and remove row from `schema_migrations` table");
  }
  std::map<std::int64_t, Checksum> applied;
  if (!readApplied(db, &applied)) return bookkeepingFailed(db);
  for (const auto& [version, checksum] : applied) {
    bool known = false;
    // A recorded version must appear in the list, whatever the entry's kind.
    for (const auto& migration : migrations) known = known || migration.version == version;
    if (!known) {
      return failed("migration " + std::to_string(version) +
                    " was previously applied but is missing in the resolved migrations");
    }
  }
  MigrationOutcome outcome;
  for (const auto& migration : migrations) {
    const Sha384Digest checksum = sha384(migration.sql);
    // Recorded entries are compared by checksum only and skipped without opening a transaction.
    if (auto row = applied.find(migration.version); row != applied.end()) {
      if (row->second != Checksum(checksum.begin(), checksum.end())) return modified(migration.version);
      continue;
    }
    MigrationOutcome entryOutcome = apply(db, migration, checksum);
    // kFailed and kPassing stop the loop; entries committed earlier stay, and later ones wait for
    // the next load.
    if (entryOutcome.kind == Kind::kFailed || entryOutcome.kind == Kind::kPassing) return entryOutcome;
    // Keeps the first kAppliedUntimed, so it is still reported when later entries apply cleanly.
    if (outcome.kind == Kind::kDone) outcome = std::move(entryOutcome);
  }
  return outcome;
}

}  // namespace sql
