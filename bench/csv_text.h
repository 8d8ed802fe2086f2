// The CSV export's bytes made on the bare side, by the interface's own rules, so that the bare
// export writes what the program writes: a text as it is, quoted (its quotes doubled) when it holds
// a comma, a double quote or a line feed; an amount with two decimals as JavaScript's toFixed(2)
// writes it; NULL, and an amount that is no number, as nothing.
#pragma once

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

inline void appendCsvText(std::string& out, std::string_view text) {
  if (text.find_first_of(",\"\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// toFixed(2) picks the nearer of the two decimals from the exact binary value, and of two equally
// near the one away from zero; printf's nearer ties go to the even digit. The value lies exactly
// halfway only when eight times it is an odd whole number (0.125, 2.375), and a value one step
// further from zero prints as toFixed does. Minus zero prints as zero.
inline void appendCsvAmount(std::string& out, double value) {
  if (!std::isfinite(value)) return;
  if (value == 0) value = 0;
  const double eighths = value * 8;
  if (std::fabs(eighths) < 0x1p52 && std::fmod(eighths, 2) != 0 && eighths == std::trunc(eighths)) {
    value = std::nextafter(value, value > 0 ? HUGE_VAL : -HUGE_VAL);
  }
  char digits[400];
  const int length = std::snprintf(digits, sizeof digits, "%.2f", value);
  out.append(digits, static_cast<std::size_t>(length));
}

inline void appendCsvValue(std::string& out, sqlite3_stmt* statement, int column, bool amount) {
  const int type = sqlite3_column_type(statement, column);
  if (type == SQLITE_NULL) return;
  if (amount) {
    // A text is no number to the interface, and is left out as NULL is.
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) appendCsvAmount(out, sqlite3_column_double(statement, column));
    return;
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  appendCsvText(out, std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))));
}
