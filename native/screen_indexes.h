#pragma once

#include <vector>

#include "schema/sql_command_set.h"

namespace brellin_lib {

// The indexes that the screens' statements need beyond the schema of the migrations, each named
// after the statement it serves. Link quorvex_migrations to use it.
std::vector<sql::SupportingIndex> screenIndexes();

}  // namespace brellin_lib
