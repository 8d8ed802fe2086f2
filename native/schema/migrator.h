#pragma once

#include <string>
#include <vector>

#include "schema/sql_command_set.h"

struct sqlite3;

namespace sql {

struct MigrationOutcome {
  enum class Kind {
    kDone,
    kFailed,          // refused, or failed and rolled back: the file is as it was
    kPassing,         // failed and rolled back for a passing reason (the file was locked or
                      // could not be read or written): a later attempt may succeed
    kAppliedUntimed,  // applied and recorded, but its execution time could not be stored
  };
  Kind kind = Kind::kDone;
  std::string error;
};

// Brings `db` up to date with the up entries of `migrations`, in their order, keeping the record
// of applied ones in the table `schema_migrations` (created when missing). Refuses a file that
// records an unfinished migration, a version the list lacks, or a checksum that differs. Each
// entry runs in one transaction together with its bookkeeping row.
// Call on the thread that owns `db`.
MigrationOutcome applyMigrations(sqlite3* db, const std::vector<SchemaMigration>& migrations);

}  // namespace sql
