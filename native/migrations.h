#pragma once

#include <string_view>
#include <vector>

#include "schema/sql_command_set.h"

namespace brellin_lib {

// The database the interface loads; its file lives in the per-user configuration directory.
inline constexpr std::string_view kDatabaseUrl = "sqlite:brellin.db";

// The migrations registered for kDatabaseUrl at start-up: version 1, "initial_schema".
// Link quorvex_migrations to use it.
std::vector<sql::SchemaMigration> databaseMigrations();

// Registers for kDatabaseUrl the migrations above and the screens' indexes (screen_indexes.h).
void registerDatabase(sql::SqlCommandSet& commands);

}  // namespace brellin_lib
