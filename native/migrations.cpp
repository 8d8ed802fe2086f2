/*
 * Builds the migration list, a single up migration at version 1 holding the initial schema text,
 * and registers it with the screens' indexes under the database URL.
 */
#include "migrations.h"

#include <string>

#include "schema/initial_schema.h"
#include "screen_indexes.h"

namespace brellin_lib {

std::vector<sql::SchemaMigration> databaseMigrations() {
  return {{1, "initial_schema", std::string(schema::initialSchemaText()), sql::MigrationKind::kUp}};
}

void registerDatabase(sql::SqlCommandSet& commands) {
  commands.registerMigrations(std::string(kDatabaseUrl), databaseMigrations());
  commands.registerIndexes(std::string(kDatabaseUrl), screenIndexes());
}

}  // namespace brellin_lib
