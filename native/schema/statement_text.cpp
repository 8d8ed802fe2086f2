#include "schema/statement_text.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <set>
#include <string>

namespace sql {
namespace {

// SQLite's IdChar: letters, digits, "_", "$" and every byte of a multi-byte character.
bool isIdChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || c == '_' ||
         c == '$';
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// One past the quoted text that opens at `at` with `close` as its closing character; a doubled
// closing character stands for itself.
std::size_t skipQuoted(std::string_view text, std::size_t at, char close) {
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    if (text[i] != close) continue;
    if (close != ']' && i + 1 < text.size() && text[i + 1] == close) {
      ++i;
      continue;
    }
    return i + 1;
  }
  return text.size();
}

// One past a variable's name that starts at `at` (the "?", ":", "@", "#" or "$"), or at + 1 when
// no variable starts there.
std::size_t variableEnd(std::string_view text, std::size_t at) {
  std::size_t i = at + 1;
  if (text[at] == '?') {
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i;
  }
  std::size_t named = 0;
  while (i < text.size()) {
    if (isIdChar(text[i])) {
      ++named, ++i;
    } else if (text[i] == '(' && named > 0) {
      while (i < text.size() && !isSpace(text[i]) && text[i] != ')') ++i;
      return i < text.size() && text[i] == ')' ? i + 1 : i;
    } else if (text[i] == ':' && i + 1 < text.size() && text[i + 1] == ':') {
      i += 2;
    } else {
      break;
    }
  }
  return named > 0 ? i : at + 1;  // without a name it is no variable
}

// Calls `token(begin, end)` for every variable and every ";" outside strings, quoted names and
// comments, from `begin` on, until `token` answers false.
template <typename OnToken>
void scan(std::string_view text, std::size_t begin, OnToken token) {
  std::size_t i = begin;
  while (i < text.size()) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    std::size_t end = i + 1;
    if (c == '-' && next == '-') {
      end = std::min(text.find('\n', i), text.size());
    } else if (c == '/' && next == '*') {
      const std::size_t close = text.find("*/", i + 2);
      end = close == std::string_view::npos ? text.size() : close + 2;
    } else if (c == '\'' || c == '"' || c == '`') {
      end = skipQuoted(text, i, c);
    } else if (c == '[') {
      end = skipQuoted(text, i, ']');
    } else if (c == '?' || c == ':' || c == '@' || c == '#' || c == '$') {
      end = variableEnd(text, i);
      if (end > i + 1 || c == '?') {
        if (!token(i, end)) return;
      }
    } else if (c == ';') {
      if (!token(i, end)) return;
    } else if (isIdChar(c)) {
      // A name or a number: a "$" inside it is part of it, not a variable.
      while (end < text.size() && (isIdChar(text[end]) || text[end] == '.')) ++end;
    }
    i = end;
  }
}

// Where the statement's first word begins: blanks and comments come before it.
std::size_t firstWordBegin(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (isSpace(text[i])) {
      ++i;
    } else if (text.substr(i, 2) == "--") {
      i = std::min(text.find('\n', i), text.size());
    } else if (text.substr(i, 2) == "/*") {
      const std::size_t close = text.find("*/", i + 2);
      i = close == std::string_view::npos ? text.size() : close + 2;
    } else {
      break;
    }
  }
  return i;
}

}  // namespace

std::size_t statementEnd(std::string_view text, std::size_t begin) {
  std::size_t end = text.size();
  scan(text, begin, [&](std::size_t at, std::size_t after) {
    if (text[at] != ';') return true;
    // sqlite3_complete knows where a trigger's body ends.
    if (!sqlite3_complete(std::string(text.substr(begin, after - begin)).c_str())) return true;
    end = after;
    return false;
  });
  return end;
}

std::size_t parameterCount(std::string_view statement) {
  std::size_t count = 0;
  std::set<std::string_view> names;
  scan(statement, 0, [&](std::size_t at, std::size_t after) {
    const std::string_view variable = statement.substr(at, after - at);
    if (variable == ";") return false;
    if (variable == "?") {
      ++count;
    } else if (variable[0] == '?') {
      std::size_t number = 0;
      std::from_chars(variable.data() + 1, variable.data() + variable.size(), number);
      count = std::max(count, number);
    } else if (names.insert(variable).second) {
      ++count;
    }
    return true;
  });
  return count;
}

bool controlsTransaction(std::string_view statement) {
  const std::size_t begin = firstWordBegin(statement);
  std::size_t end = begin;
  while (end < statement.size() && isIdChar(statement[end])) ++end;
  const std::string_view word = statement.substr(begin, end - begin);
  for (const std::string_view keyword : {"BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE", "VACUUM"}) {
    if (word.size() == keyword.size() &&
        sqlite3_strnicmp(word.data(), keyword.data(), static_cast<int>(word.size())) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace sql
