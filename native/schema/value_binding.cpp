/*
 * Binds a slice of a JSON array to a prepared SQLite statement: bindValues walks the slice in
 * order, bindValue picks NULL, TEXT or a double for each JSON kind, and bindText decides whether
 * SQLite copies the text.
 */
#include "schema/value_binding.h"

#include <sqlite3.h>

#include <string>

namespace sql {
namespace {

int bindText(sqlite3_stmt* statement, int index, const std::string& text, bool copy) {
  // SQLITE_TRANSIENT makes SQLite take its own copy; SQLITE_STATIC reads the caller's buffer in
  // place, so that buffer must stay alive while the statement uses it.
  return sqlite3_bind_text64(statement, index, text.data(), text.size(), copy ? SQLITE_TRANSIENT : SQLITE_STATIC,
                             SQLITE_UTF8);
}

int bindValue(sqlite3_stmt* statement, int index, const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return sqlite3_bind_null(statement, index);
    case Json::value_t::string:
      // The values outlive the statement's run, so SQLite may read the text in place.
      return bindText(statement, index, value.get_ref<const std::string&>(), false);
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return sqlite3_bind_double(statement, index, value.get<double>());
    default:
      // dump() builds a temporary string, so it must be copied; true binds as the text "true".
      return bindText(statement, index, value.dump(), true);
  }
}

}  // namespace

int bindValues(sqlite3_stmt* statement, const Json& values, std::size_t first, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    // Placeholders are 1-based: with first = 2 and n = 3, values[2..4] go to ?1..?3. The loop
    // stops at the first failing bind and returns its code.
    if (int rc = bindValue(statement, static_cast<int>(i + 1), values[first + i]); rc != SQLITE_OK) {
      return rc;
    }
  }
  return SQLITE_OK;
}

}  // namespace sql
