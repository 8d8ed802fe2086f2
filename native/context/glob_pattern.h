#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "context/result.h"

namespace context {

enum class GlobMode {
  Text,  // "*" and "**" match any run of characters (labels, URLs)
  // "*" stays within one path component, "**" crosses "/". No wildcard matches the "." that
  // starts a component: hidden files and folders match only a pattern that spells the dot.
  Path,
};

// A compiled glob: "*", "**", "?", "[abc]", "[a-z]", "[!a]" and "\" escaping the next character.
// Immutable once compiled; any thread may match.
class GlobPattern {
 public:
  // Fails on an unclosed "[" or a trailing "\".
  static Result<GlobPattern> compile(std::string_view pattern, GlobMode mode = GlobMode::Text);

  // Whole-text match. Runs in O(pattern × text), whatever the number of stars.
  bool matches(std::string_view text) const;

  const std::string& text() const { return text_; }

  struct Token {
    enum class Kind { Literal, AnyChar, Star, DoubleStar, Class } kind = Kind::Literal;
    char literal = 0;
    bool negated = false;                                         // Class only
    std::vector<std::pair<unsigned char, unsigned char>> ranges;  // Class only, inclusive
  };

 private:
  GlobPattern(std::string text, std::vector<Token> tokens, GlobMode mode);

  std::string text_;
  std::vector<Token> tokens_;
  GlobMode mode_;
};

// Escapes every glob metacharacter, so a folder name such as "/home/a[1]" matches only itself.
std::string escapeGlob(std::string_view literal);

}  // namespace context
