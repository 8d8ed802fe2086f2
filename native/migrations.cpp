#include "migrations.h"

#include <string>

#include "schema/initial_schema.h"

namespace brellin_lib {

std::vector<sql::SchemaMigration> databaseMigrations() {
  return {{1, "initial_schema", std::string(schema::initialSchemaText()), sql::MigrationKind::kUp}};
}

}  // namespace brellin_lib
