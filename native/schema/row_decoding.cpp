#include "schema/row_decoding.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "text/utf8.h"

namespace sql {
namespace {

// The longest text of a double in the answer, as in "-2.2250738585072014e-308".
constexpr std::size_t kLongestReal = 24;

// The length of `text` as a JSON string, quotes included.
std::size_t quotedLength(std::string_view text) {
  std::size_t length = 2;
  for (unsigned char c : text) {
    if (c == '"' || c == '\\' || c == '\b' || c == '\f' || c == '\n' || c == '\r' || c == '\t') length += 2;
    else if (c < 0x20) length += 6;  // \u00XX
    else length += 1;
  }
  return length;
}

std::size_t digitCount(std::int64_t value) {
  char digits[24];
  return static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
}

std::optional<Json> decodeText(sqlite3_stmt* statement, int column, AnswerSize& size) {
  const auto length = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
  if (!size.fits(length + 2)) return std::nullopt;
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const std::string_view text(bytes == nullptr ? "" : bytes, length);
  if (!text::isValidUtf8(text)) return size.add(4) ? std::optional<Json>(nullptr) : std::nullopt;
  if (!size.add(quotedLength(text))) return std::nullopt;
  return Json(std::string(text));
}

std::optional<Json> decodeBlob(sqlite3_stmt* statement, int column, AnswerSize& size) {
  // The length is known before the bytes are read, so a huge zeroblob is never made.
  const auto count = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
  if (!size.fits(count == 0 ? 2 : 2 * count + 1)) return std::nullopt;
  const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
  std::size_t length = count == 0 ? 2 : count + 1;  // brackets and commas
  Json array = Json::array();
  array.get_ref<Json::array_t&>().reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    length += bytes[i] >= 100 ? 3 : bytes[i] >= 10 ? 2 : 1;
    array.push_back(bytes[i]);
  }
  if (!size.add(length)) return std::nullopt;
  return array;
}

std::optional<Json> decodeValue(sqlite3_stmt* statement, int column, AnswerSize& size) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
      const auto value = static_cast<std::int64_t>(sqlite3_column_int64(statement, column));
      return size.add(digitCount(value)) ? std::optional<Json>(value) : std::nullopt;
    }
    case SQLITE_FLOAT: {
      const double value = sqlite3_column_double(statement, column);
      if (!size.add(kLongestReal)) return std::nullopt;
      return std::isfinite(value) ? Json(value) : Json(nullptr);
    }
    case SQLITE_TEXT:
      return decodeText(statement, column, size);
    case SQLITE_BLOB:
      return decodeBlob(statement, column, size);
    default:
      return size.add(4) ? std::optional<Json>(nullptr) : std::nullopt;
  }
}

}  // namespace

bool AnswerSize::add(std::size_t bytes) {
  if (!fits(bytes)) {
    used_ = limit_ + 1;
    return false;
  }
  used_ += bytes;
  return true;
}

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

std::optional<Json> decodeRow(sqlite3_stmt* statement, const std::vector<std::string>& names, AnswerSize& size) {
  // Braces and commas; a key repeated is counted twice, which errs on the safe side.
  if (!size.add(names.empty() ? 2 : names.size() + 1)) return std::nullopt;
  Json row = Json::object();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!size.add(quotedLength(names[i]) + 1)) return std::nullopt;
    auto value = decodeValue(statement, static_cast<int>(i), size);
    if (!value) return std::nullopt;
    row[names[i]] = std::move(*value);
  }
  return row;
}

}  // namespace sql
