/*
 * Compiles glob text into tokens and matches whole strings against them. compile turns each star
 * run, "?", bracket class, escape or plain character into one Token. matches tracks the set of
 * reachable text positions, making one pass over the text per token, so the cost is tokens × text
 * length with no backtracking. In Path mode, "?", classes and single stars refuse "/", and every
 * wildcard refuses a dot that starts a component. escapeGlob yields pattern text that matches only
 * its literal.
 */
#include "context/glob_pattern.h"

#include <cstddef>

namespace context {
namespace {

using Token = GlobPattern::Token;
using Kind = GlobPattern::Token::Kind;

// The characters escapeGlob prefixes with a backslash; "!", "^" and "-" are special only inside a
// class, so they are not listed.
constexpr std::string_view kMetacharacters = "*?[]\\";

// Parses "[...]" starting after the "[". Returns the index after "]", or npos when unclosed.
std::size_t parseClass(std::string_view pattern, std::size_t i, Token& token) {
  token.kind = Kind::Class;
  if (i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^')) {
    token.negated = true;
    ++i;
  }
  bool first = true;  // a "]" right after the opening is a literal member
  while (i < pattern.size() && (pattern[i] != ']' || first)) {
    first = false;
    unsigned char low = static_cast<unsigned char>(pattern[i]);
    unsigned char high = low;
    // A "-" just before "]" is a literal member: in "[a-]", 'a' and '-' are added separately and
    // then "]" closes the class.
    if (i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
      high = static_cast<unsigned char>(pattern[i + 2]);
      i += 2;
    }
    token.ranges.emplace_back(low, high);
    ++i;
  }
  // Returns npos when the text ends before a closing "]". For example, "[]" is unclosed because
  // its first "]" is a member.
  return i < pattern.size() ? i + 1 : std::string_view::npos;
}

bool classMatches(const Token& token, unsigned char c) {
  bool inside = false;
  for (auto [low, high] : token.ranges) inside = inside || (c >= low && c <= high);
  // A character is inside if any inclusive range holds it; negation flips the answer.
  return inside != token.negated;
}

// In a path, the "." that starts a component is for literals only.
bool hiddenDot(std::string_view text, std::size_t i, GlobMode mode) {
  return mode == GlobMode::Path && text[i] == '.' && (i == 0 || text[i - 1] == '/');
}

// Whether a wildcard may take text[i]; "*" (single) also stops at "/".
bool wildcardTakes(std::string_view text, std::size_t i, GlobMode mode, Kind kind) {
  if (hiddenDot(text, i, mode)) return false;
  // In Text mode every character is taken; in Path mode only "**" may cross "/".
  return mode == GlobMode::Text || kind == Kind::DoubleStar || text[i] != '/';
}

bool matchesOne(const Token& token, std::string_view text, std::size_t i, GlobMode mode) {
  switch (token.kind) {
    case Kind::Literal:
      return token.literal == text[i];
    case Kind::AnyChar:
      // "?" follows the single-star rules, so in Path mode it refuses "/" and a leading dot.
      return wildcardTakes(text, i, mode, Kind::Star);
    case Kind::Class:
      // Classes obey the same Path rules, so "[.]x" does not match ".x".
      return wildcardTakes(text, i, mode, Kind::Star) && classMatches(token, text[i]);
    default:
      // Star tokens never reach this switch; matches handles them itself.
      return false;
  }
}

}  // namespace

GlobPattern::GlobPattern(std::string text, std::vector<Token> tokens, GlobMode mode)
    : text_(std::move(text)), tokens_(std::move(tokens)), mode_(mode) {}

Result<GlobPattern> GlobPattern::compile(std::string_view pattern, GlobMode mode) {
  std::vector<Token> tokens;
  for (std::size_t i = 0; i < pattern.size();) {
    Token token;
    char c = pattern[i];
    if (c == '*') {
      bool doubled = i + 1 < pattern.size() && pattern[i + 1] == '*';
      // In Text mode a single "*" also becomes DoubleStar, so "*" and "**" behave alike there.
      token.kind = doubled || mode == GlobMode::Text ? Kind::DoubleStar : Kind::Star;
      i += doubled ? 2 : 1;
      while (i < pattern.size() && pattern[i] == '*') ++i;  // "***" is "**"
      if (!tokens.empty() && tokens.back().kind == Kind::DoubleStar) continue;
    } else if (c == '?') {
      token.kind = Kind::AnyChar;
      ++i;
    } else if (c == '[') {
      i = parseClass(pattern, i + 1, token);
      if (i == std::string_view::npos) return Error{"unclosed \"[\" in pattern: " + std::string(pattern)};
    } else if (c == '\\') {
      // A backslash needs a following character to escape.
      if (i + 1 == pattern.size()) return Error{"trailing \"\\\" in pattern: " + std::string(pattern)};
      // The next character is always a literal, even when it is not a metacharacter: "\a" means
      // "a".
      token.literal = pattern[i + 1];
      i += 2;
    } else {
      token.literal = c;
      ++i;
    }
    tokens.push_back(std::move(token));
  }
  return GlobPattern(std::string(pattern), std::move(tokens), mode);
}

bool GlobPattern::matches(std::string_view text) const {
  // reachable[j]: the tokens seen so far can consume exactly text[0, j).
  std::vector<char> reachable(text.size() + 1, 0);
  reachable[0] = 1;
  for (const Token& token : tokens_) {
    std::vector<char> next(text.size() + 1, 0);
    // next[j] is set when some reachable k ≤ j exists such that the wildcard takes every character
    // of text[k, j).
    if (token.kind == Kind::Star || token.kind == Kind::DoubleStar) {
      bool open = false;  // a run that began at a reachable position and took every character since
      for (std::size_t j = 0; j <= text.size(); ++j) {
        // A refused character closes the run. For example, "*" in Path mode against "a/b" gets
        // next[2] = 0 at "/", stays closed for "b", and so does not match.
        if (j > 0 && !wildcardTakes(text, j - 1, mode_, token.kind)) open = false;
        open = open || reachable[j];
        next[j] = open;
      }
    } else {
      // A one-character token moves each reachable position forward by one; next[0] stays 0
      // because such a token cannot match empty text.
      for (std::size_t j = 0; j < text.size(); ++j) next[j + 1] = reachable[j] && matchesOne(token, text, j, mode_);
    }
    reachable.swap(next);
  }
  // An empty pattern matches only empty text, since reachable[0] starts at 1 and no token moves
  // it.
  return reachable[text.size()];
}

std::string escapeGlob(std::string_view literal) {
  std::string escaped;
  for (char c : literal) {
    // For example, "a[1]" becomes "a\[1\]".
    if (kMetacharacters.find(c) != std::string_view::npos) escaped += '\\';
    escaped += c;
  }
  return escaped;
}

}  // namespace context
