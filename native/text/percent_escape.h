#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace text {

// The byte that a complete escape "%XY" at `at` stands for (hex digits of either case), or
// nullopt when none starts there. Callers decide what an incomplete escape means. Pure.
inline std::optional<unsigned char> percentEscapeAt(std::string_view text, std::size_t at) {
  auto hexValue = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (at + 2 >= text.size() || text[at] != '%') return std::nullopt;
  int high = hexValue(text[at + 1]);
  int low = hexValue(text[at + 2]);
  if (high < 0 || low < 0) return std::nullopt;
  return static_cast<unsigned char>(high * 16 + low);
}

}  // namespace text
