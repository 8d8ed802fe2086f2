#pragma once

#include <string_view>

namespace schema {

// The schema text of version 1, byte for byte as native/schema/initial_schema.sql, embedded at
// build time. Every database file holds its checksum: it must never change.
std::string_view initialSchemaText();

}  // namespace schema
