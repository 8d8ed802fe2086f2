#include "schema/row_decoding.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>

#include "text/utf8.h"

namespace sql {
namespace {

Json decodeText(sqlite3_stmt* statement, int column) {
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const std::string_view text(bytes == nullptr ? "" : bytes,
                              static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
  if (!text::isValidUtf8(text)) return nullptr;
  return std::string(text);
}

Json decodeBlob(sqlite3_stmt* statement, int column) {
  const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  Json array = Json::array();
  array.get_ref<Json::array_t&>().reserve(static_cast<std::size_t>(size));
  for (int i = 0; i < size; ++i) array.push_back(bytes[i]);
  return array;
}

Json decodeValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
      return static_cast<std::int64_t>(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: {
      const double value = sqlite3_column_double(statement, column);
      return std::isfinite(value) ? Json(value) : Json(nullptr);
    }
    case SQLITE_TEXT:
      return decodeText(statement, column);
    case SQLITE_BLOB:
      return decodeBlob(statement, column);
    default:
      return nullptr;
  }
}

}  // namespace

std::vector<std::string> columnNames(sqlite3_stmt* statement) {
  const int count = sqlite3_column_count(statement);
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const char* name = sqlite3_column_name(statement, i);
    names.emplace_back(name == nullptr ? "" : name);
  }
  return names;
}

Json decodeRow(sqlite3_stmt* statement, const std::vector<std::string>& names) {
  Json row = Json::object();
  for (std::size_t i = 0; i < names.size(); ++i) {
    row[names[i]] = decodeValue(statement, static_cast<int>(i));
  }
  return row;
}

}  // namespace sql
