/*
 * Turns the current row of a stepped SQLite statement into JSON text written straight into an
 * AnswerWriter, with no JSON value built per cell. writeValue picks a form by column type:
 * integers and finite doubles as numbers, text as an escaped string (null when not valid UTF-8),
 * blobs as arrays of byte values, anything else as null. Text and blob sizes are measured first
 * and checked with the writer before extend hands out space that is then filled exactly. RowLayout
 * writes a row as an object under precomputed keys; writeRowValues and writeColumnNames write it
 * as an array plus the names. Each returns false once the writer refuses.
 */
#include "schema/row_decoding.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "text/utf8.h"

namespace sql {
namespace {

// The length of `text` as a JSON string, quotes included, escaped as nlohmann::json escapes it.
std::size_t quotedLength(std::string_view text) {
  // Starts at two for the quotes; for example a, newline, b counts 2 + 1 + 2 + 1 = 6.
  std::size_t length = 2;
  for (unsigned char c : text) {
    // Bytes 0x7f and above count one each, since writeQuoted copies them unescaped.
    if (c == '"' || c == '\\' || c == '\b' || c == '\f' || c == '\n' || c == '\r' || c == '\t') length += 2;
    else if (c < 0x20) length += 6;  // \u00XX
    else length += 1;
  }
  return length;
}

// Writes `text` as quotedLength() characters at `out`.
void writeQuoted(std::string_view text, char* out) {
  static constexpr char kHex[] = "0123456789abcdef";
  *out++ = '"';
  for (unsigned char c : text) {
    char escaped = 0;
    switch (c) {
      case '"':
        escaped = '"';
        break;
      case '\\':
        escaped = '\\';
        break;
      case '\b':
        escaped = 'b';
        break;
      case '\f':
        escaped = 'f';
        break;
      case '\n':
        escaped = 'n';
        break;
      case '\r':
        escaped = 'r';
        break;
      case '\t':
        escaped = 't';
        break;
      default:
        if (c >= 0x20) {
          *out++ = static_cast<char>(c);
          continue;
        }
        out = std::copy_n("\\u00", 4, out);
        *out++ = kHex[c >> 4];
        *out++ = kHex[c & 15];
        continue;
    }
    *out++ = '\\';
    *out++ = escaped;
  }
  *out = '"';
}

// Each byte value's decimal digits, and how many there are.
struct ByteText {
  char digits[3];
  std::uint8_t length;
};
// Filled at compile time from the last digit back: 7 gives "7" with length 1, and 255 gives "255"
// with length 3.
constexpr std::array<ByteText, 256> kByteTexts = [] {
  std::array<ByteText, 256> texts{};
  for (int value = 0; value < 256; ++value) {
    auto& text = texts[static_cast<std::size_t>(value)];
    text.length = value >= 100 ? 3 : value >= 10 ? 2 : 1;
    for (int at = text.length - 1, rest = value; at >= 0; --at, rest /= 10)
      text.digits[at] = static_cast<char>('0' + rest % 10);
  }
  return texts;
}();

bool writeText(sqlite3_stmt* statement, int column, AnswerWriter& out) {
  const auto length = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
  // Escaping never shortens text, so the raw length plus two quotes is a lower bound checked
  // before the text is fetched.
  if (!out.admits(length + 2)) return false;
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  // A null pointer is read as the empty string.
  const std::string_view text(bytes == nullptr ? "" : bytes, length);
  // Text that is not valid UTF-8 is answered as null instead of failing the row.
  if (!text::isValidUtf8(text)) return out.append("null");
  const std::size_t quoted = quotedLength(text);
  if (!out.reserve(quoted, length)) return false;
  writeQuoted(text, out.extend(quoted));
  return true;
}

bool writeBlob(sqlite3_stmt* statement, int column, AnswerWriter& out) {
  // The length is known before the bytes are read, so a huge zeroblob is never made.
  const auto count = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
  // The smallest possible form: "[]" when empty, otherwise one digit per byte, count - 1 commas
  // and two brackets, that is 2 * count + 1.
  if (!out.admits(count == 0 ? 2 : 2 * count + 1)) return false;
  const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
  // The exact size: bytes 0 and 255 give 3 + 1 + 3 = 7, the text [0,255].
  std::size_t length = count == 0 ? 2 : count + 1;  // brackets and commas
  for (std::size_t i = 0; i < count; ++i) length += kByteTexts[bytes[i]].length;
  if (!out.reserve(length, count)) return false;
  char* next = out.extend(length);
  *next++ = '[';
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) *next++ = ',';
    const ByteText& text = kByteTexts[bytes[i]];
    next = std::copy_n(text.digits, text.length, next);
  }
  *next = ']';
  return true;
}

bool writeValue(sqlite3_stmt* statement, int column, AnswerWriter& out) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
      // An int64 takes at most 20 characters with its sign, so 24 always suffices.
      char digits[24];
      const auto value = static_cast<std::int64_t>(sqlite3_column_int64(statement, column));
      const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
      return out.append(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }
    case SQLITE_FLOAT: {
      const double value = sqlite3_column_double(statement, column);
      // Infinity and NaN have no JSON form, so 1e300 * 1e300 comes out as null.
      if (!std::isfinite(value)) return out.append("null");
      // nlohmann's form of a double, as the page has always read it (15.0, 1e+300), made by the
      // conversion its dump() uses, without a JSON value and a string for each number.
      char digits[64];
      const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, value);
      return out.append(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }
    case SQLITE_TEXT:
      return writeText(statement, column, out);
    case SQLITE_BLOB:
      return writeBlob(statement, column, out);
    // Reached for SQLITE_NULL.
    default:
      return out.append("null");
  }
}

}  // namespace

RowLayout::RowLayout(sqlite3_stmt* statement) {
  const int count = sqlite3_column_count(statement);
  for (int column = 0; column < count; ++column) {
    const char* name = sqlite3_column_name(statement, column);
    // Invalid UTF-8 in a name (a schema another program wrote) becomes U+FFFD.
    std::string key = Json(name == nullptr ? "" : name).dump(-1, ' ', false, Json::error_handler_t::replace) + ":";
    // A repeated name keeps its first place but takes the later column's value, so SELECT n, n *
    // 10 AS n gives one key n holding n * 10.
    auto same = std::find_if(members_.begin(), members_.end(), [&](const Member& m) { return m.key == key; });
    if (same != members_.end()) same->column = column;
    else members_.push_back({std::move(key), column});
  }
}

bool RowLayout::write(sqlite3_stmt* statement, AnswerWriter& out) const {
  if (!out.append("{")) return false;
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (i > 0 && !out.append(",")) return false;
    if (!out.append(members_[i].key) || !writeValue(statement, members_[i].column, out)) return false;
  }
  return out.append("}");
}

bool writeRowValues(sqlite3_stmt* statement, AnswerWriter& out) {
  if (!out.append("[")) return false;
  const int count = sqlite3_column_count(statement);
  for (int column = 0; column < count; ++column) {
    if ((column > 0 && !out.append(",")) || !writeValue(statement, column, out)) return false;
  }
  return out.append("]");
}

// Repeated names stay here, one per column, so they line up with the values of writeRowValues;
// invalid UTF-8 becomes U+FFFD as in RowLayout.
bool writeColumnNames(sqlite3_stmt* statement, AnswerWriter& out) {
  Json names = Json::array();
  const int count = sqlite3_column_count(statement);
  for (int column = 0; column < count; ++column) {
    const char* name = sqlite3_column_name(statement, column);
    names.push_back(name == nullptr ? "" : name);
  }
  return out.append(names.dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace sql
