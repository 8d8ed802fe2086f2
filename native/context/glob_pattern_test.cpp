/*
 * Table-driven checks of GlobPattern. Each case compiles a pattern in a mode and states whether a
 * text must match. The cases cover exact labels, classes, URL-style text where "*" crosses "/",
 * path components, escapes and hidden components. Further tests check that malformed patterns are
 * refused and that escapeGlob output matches only its literal.
 */
#include "context/glob_pattern.h"

#include <gtest/gtest.h>

namespace context {
namespace {

struct MatchCase {
  const char* pattern;
  GlobMode mode;
  const char* text;
  bool matches;
};

class GlobMatchTest : public testing::TestWithParam<MatchCase> {};

TEST_P(GlobMatchTest, MatchesWholeText) {
  const MatchCase& c = GetParam();
  auto pattern = GlobPattern::compile(c.pattern, c.mode);
  // ASSERT stops the test before value() is read from a failed compile.
  ASSERT_TRUE(pattern.ok()) << pattern.error();
  EXPECT_EQ(pattern.value().matches(c.text), c.matches) << c.pattern << " vs " << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlobMatchTest,
    testing::Values(
        // Window labels: exact unless a wildcard says otherwise.
        MatchCase{"main", GlobMode::Text, "main", true}, MatchCase{"main", GlobMode::Text, "main2", false},
        MatchCase{"main", GlobMode::Text, "mai", false}, MatchCase{"main", GlobMode::Text, "", false},
        MatchCase{"main", GlobMode::Text, "Main", false}, MatchCase{"m?in", GlobMode::Text, "main", true},
        MatchCase{"[lm]ain", GlobMode::Text, "lain", true}, MatchCase{"[!m]ain", GlobMode::Text, "main", false},
        MatchCase{"[a-c]x", GlobMode::Text, "bx", true}, MatchCase{"[]]", GlobMode::Text, "]", true},
        // URLs: "*" takes any rest, slashes included.
        MatchCase{"https://*", GlobMode::Text, "https://example.com/a/b?c#d", true},
        MatchCase{"https://*", GlobMode::Text, "http://example.com", false},
        MatchCase{"mailto:*", GlobMode::Text, "mailto:", true},
        // Paths: "*" stays in one component, "**" crosses them.
        MatchCase{"/home/u/**", GlobMode::Path, "/home/u/a", true},
        MatchCase{"/home/u/**", GlobMode::Path, "/home/u/a/b/c.pdf", true},
        MatchCase{"/home/u/**", GlobMode::Path, "/home/u", false},
        MatchCase{"/home/u/**", GlobMode::Path, "/home/uv/a", false},
        MatchCase{"/home/u/*", GlobMode::Path, "/home/u/a", true},
        MatchCase{"/home/u/*", GlobMode::Path, "/home/u/a/b", false},
        MatchCase{"/home/u/?", GlobMode::Path, "/home/u//", false},
        MatchCase{"/a/*.pdf", GlobMode::Path, "/a/x.pdf", true}, MatchCase{"/a/\\*", GlobMode::Path, "/a/*", true},
        MatchCase{"/a/\\*", GlobMode::Path, "/a/b", false},
        // Hidden components need a literal dot in a path pattern, not in text.
        MatchCase{"/home/u/**", GlobMode::Path, "/home/u/.bashrc", false},
        MatchCase{"/home/u/**", GlobMode::Path, "/home/u/a/.ssh/keys", false},
        MatchCase{"/home/u/**", GlobMode::Path, "/home/u/a.b/c..d", true},
        MatchCase{"/home/u/*", GlobMode::Path, "/home/u/.x", false},
        MatchCase{"/home/u/?x", GlobMode::Path, "/home/u/.x", false},
        MatchCase{"/home/u/[.]x", GlobMode::Path, "/home/u/.x", false},
        MatchCase{"/home/u/.**", GlobMode::Path, "/home/u/.config/a", true},
        MatchCase{"*", GlobMode::Text, ".hidden", true},
        // Many stars must not blow up.
        MatchCase{"**a**a**a**a**a**a**a**b", GlobMode::Text, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false}));

// Sixteen tokens over 41 positions; a backtracking matcher would instead try a huge number of
// splits before failing on the missing "b".
TEST(GlobPatternTest, RefusesMalformedPatterns) {
  // "[!" is unclosed after its negation, and "main\\" ends in a backslash.
  for (const char* bad : {"[abc", "main\\", "[!"}) EXPECT_FALSE(GlobPattern::compile(bad).ok()) << bad;
}

TEST(GlobPatternTest, EscapedTextMatchesOnlyItself) {
  for (const char* literal : {"/home/a[1]", "/x/*?", "back\\slash", "/plain"}) {
    auto pattern = GlobPattern::compile(escapeGlob(literal) + "/**", GlobMode::Path);
    ASSERT_TRUE(pattern.ok()) << literal;
    EXPECT_TRUE(pattern.value().matches(std::string(literal) + "/f")) << literal;
    EXPECT_FALSE(pattern.value().matches("/home/a1/f")) << literal;
  }
}

}  // namespace
}  // namespace context
