/*
 * Tests PathScope against a temporary tree built afresh for each test. The tree has a home whose
 * name holds glob characters, desktop and download folders beside it, an outside folder, and
 * symlinks that escape, stay inside or dangle. Every path reaches admit through encodeComponent,
 * so decoding, the UTF-8 check, resolution and matching are exercised together. The parameterised
 * cases pair each path with its expected resolved form, or with nullptr for a refusal. Further
 * tests cover save-panel paths, unknown folders, deny entries, malformed entries, percentDecode
 * and resolvePath on folders that do not exist.
 */
#include "shell/scopes/path_scope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace shell {
namespace {

namespace fs = std::filesystem;

// encodeURIComponent: UTF-8 bytes as %XX except letters, digits and - _ . ! ~ * ' ( ).
std::string encodeComponent(std::string_view text) {
  // The characters kept besides letters and digits.
  static constexpr std::string_view kKept = "-_.!~*'()";
  std::string out;
  for (unsigned char c : text) {
    // In the default C locale only ASCII letters and digits pass, so every byte of a multibyte
    // character is escaped.
    if (std::isalnum(c) || kKept.find(static_cast<char>(c)) != std::string_view::npos) {
      out += static_cast<char>(c);
    } else {
      char escape[4];
      // Writes "%" and two uppercase hex digits, three characters plus the NUL; a space, 0x20,
      // gives "%20".
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      out += escape;
    }
  }
  return out;
}

// A private tree: a home whose name holds glob characters, desktop and downloads folders
// outside it, an outside folder, and links out of and within the home.
class ScopeTree : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quorvex-scope-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // canonical resolves any symlink in the temporary folder's path, so the expected paths equal
    // what resolvePath answers.
    root_ = fs::canonical(pattern).string();
    fs::create_directories(home() + "/sub");
    fs::create_directories(root_ + "/outside");
    fs::create_directories(root_ + "/desk");
    fs::create_directories(root_ + "/dl");
    // escape leads out of the home, inner stays inside it, and dangling points at a target that
    // does not exist.
    fs::create_symlink(root_ + "/outside", home() + "/escape");
    fs::create_symlink(home() + "/sub", home() + "/inner");
    fs::create_symlink(root_ + "/nowhere", home() + "/dangling");
    // The three folders stand for $HOME, $DESKTOP and $DOWNLOAD, in that order.
    auto scope = PathScope::create(fsScope(), {home(), root_ + "/desk", root_ + "/dl"}, returned_);
    ASSERT_TRUE(scope.ok()) << scope.error();
    scope_.emplace(std::move(scope).value());
  }
  void TearDown() override { fs::remove_all(root_); }

  static context::CommandSetScope fsScope() {
    context::CommandSetScope scope;
    for (const char* path : {"$HOME/**", "$DESKTOP/**", "$DOWNLOAD/**"})
      scope.allow.push_back(context::ScopeValue::object({{"path", path}}));
    return scope;
  }
  // Unescaped, the pattern "h[o]me*" would also match "home-x" or "h[o]mex", which the cases below
  // expect to be refused.
  std::string home() const { return root_ + "/h[o]me*"; }
  // "{H}" is the home, "{R}" the tree's root.
  std::string expand(std::string text) const {
    // Both marks are three characters long; the search restarts from the start, which is fine
    // because neither value contains "{".
    for (auto [mark, value] : {std::pair{"{H}", home()}, std::pair{"{R}", root_}})
      for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark)) text.replace(at, 3, value);
    return text;
  }

  std::string root_;
  SavePanelPaths returned_;
  std::optional<PathScope> scope_;
};

struct PathCase {
  const char* path;
  const char* resolved;  // nullptr: forbidden
};

class PathScopeTest : public ScopeTree, public testing::WithParamInterface<PathCase> {};

TEST_P(PathScopeTest, AdmitsOnlyResolvedPathsInsideTheFolders) {
  std::string path = expand(GetParam().path);
  auto admitted = scope_->admit(encodeComponent(path));
  if (GetParam().resolved) {
    ASSERT_TRUE(admitted.ok()) << admitted.error();
    EXPECT_EQ(admitted.value(), expand(GetParam().resolved));
  } else {
    // If the path was admitted after all, the message shows what it resolved to.
    ASSERT_FALSE(admitted.ok()) << path << " -> " << admitted.value();
    // The refusal text carries the decoded path as given, not a resolved one.
    EXPECT_EQ(admitted.error(), "forbidden path: " + path);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathScopeTest,
    testing::Values(PathCase{"{H}/a.pdf", "{H}/a.pdf"}, PathCase{"{H}/new/deep/a.pdf", "{H}/new/deep/a.pdf"},
                    PathCase{"{H}/./sub/../a.pdf", "{H}/a.pdf"}, PathCase{"{H}//sub///a.pdf", "{H}/sub/a.pdf"},
                    PathCase{"{H}/Ünïcødé “quoted” 'name'.pdf", "{H}/Ünïcødé “quoted” 'name'.pdf"},
                    PathCase{"{H}/inner/a.pdf", "{H}/sub/a.pdf"},  // a link that stays inside
                    PathCase{"{R}/desk/a.csv", "{R}/desk/a.csv"}, PathCase{"{R}/dl/x/a.csv", "{R}/dl/x/a.csv"},
                    // ".." is settled before links are followed, and the answer is what gets written.
                    PathCase{"{H}/escape/../a.pdf", "{H}/a.pdf"},
                    // Hidden files and folders are not covered by "$HOME/**".
                    PathCase{"{H}/.bashrc", nullptr}, PathCase{"{H}/.ssh/authorized_keys", nullptr},
                    PathCase{"{H}/sub/.hidden/a.pdf", nullptr}, PathCase{"{H}/sub/a.pdf.", "{H}/sub/a.pdf."},
                    PathCase{"{H}/../outside/a.pdf", nullptr}, PathCase{"{H}/sub/../../outside/a.pdf", nullptr},
                    PathCase{"{H}/escape/a.pdf", nullptr}, PathCase{"{H}/escape", nullptr},
                    PathCase{"{H}/dangling", nullptr}, PathCase{"{H}/dangling/a.pdf", nullptr},
                    PathCase{"{R}/outside/a.pdf", nullptr}, PathCase{"{R}/h[o]mex/a.pdf", nullptr},
                    PathCase{"{R}/home-x/a.pdf", nullptr}, PathCase{"{H}", nullptr}, PathCase{"/etc/passwd", nullptr},
                    PathCase{"a.pdf", nullptr}, PathCase{"", nullptr},
                    // Bytes that are not UTF-8: an overlong "/", a surrogate, a stray byte.
                    PathCase{"{H}/\xc0\xaf.pdf", nullptr}, PathCase{"{H}/\xed\xa0\x80.pdf", nullptr},
                    PathCase{"{H}/sub/\xff/a.pdf", nullptr}));

TEST_F(ScopeTree, AdmitsWhatTheSavePanelReturnedAfterTheSameNormalisation) {
  std::string chosen = root_ + "/outside/chosen.pdf";
  // Outside every folder until the save panel returns it.
  EXPECT_FALSE(scope_->admit(encodeComponent(chosen)).ok());
  returned_.remember(root_ + "/outside/./chosen.pdf");
  // The remembered path was normalised, so the plain spelling of the same file is admitted.
  EXPECT_EQ(scope_->admit(encodeComponent(chosen)).value(), chosen);
  EXPECT_EQ(scope_->admit(encodeComponent(home() + "/escape/chosen.pdf")).value(), chosen);  // same file
  // Only the exact file is admitted, not its folder.
  EXPECT_FALSE(scope_->admit(encodeComponent(root_ + "/outside/other.pdf")).ok());
  returned_.remember(home() + "/.hidden.pdf");  // chosen in the panel, so writable after all
  EXPECT_TRUE(scope_->admit(encodeComponent(home() + "/.hidden.pdf")).ok());
  returned_.remember("relative.pdf");  // ignored
  // An unencoded relative path is refused in any case, since it does not resolve.
  EXPECT_FALSE(scope_->admit("relative.pdf").ok());
}

TEST_F(ScopeTree, AnUnknownFolderAdmitsNothingButTheOthersStillDo) {
  // An empty folder and a relative folder are both unknown, so only the $HOME entry survives.
  auto scope = PathScope::create(fsScope(), {home(), "", "not/absolute"}, returned_);
  ASSERT_TRUE(scope.ok()) << scope.error();
  EXPECT_TRUE(scope.value().admit(encodeComponent(home() + "/a.pdf")).ok());
  EXPECT_FALSE(scope.value().admit(encodeComponent(root_ + "/desk/a.pdf")).ok());
}

TEST_F(ScopeTree, DenyEntriesWin) {
  context::CommandSetScope scope = fsScope();
  scope.deny.push_back(context::ScopeValue::object({{"path", "$HOME/sub/**"}}));
  auto denying = PathScope::create(scope, {home(), "", ""}, returned_);
  ASSERT_TRUE(denying.ok());
  EXPECT_TRUE(denying.value().admit(encodeComponent(home() + "/a.pdf")).ok());
  // The link resolves into sub, so the deny pattern catches it.
  EXPECT_FALSE(denying.value().admit(encodeComponent(home() + "/inner/a.pdf")).ok());
}

TEST_F(ScopeTree, RefusesMalformedScopeEntries) {
  for (auto bad :
       {context::ScopeValue("x"), context::ScopeValue::object({{"path", 3}}),
        context::ScopeValue::object({{"url", "$HOME/**"}}), context::ScopeValue::object({{"path", "$HOME/[**"}})}) {
    context::CommandSetScope scope;
    scope.allow.push_back(bad);
    EXPECT_FALSE(PathScope::create(scope, {home(), "", ""}, returned_).ok()) << bad.dump();
  }
}

TEST(PercentDecodeTest, DecodesStrictly) {
  EXPECT_EQ(percentDecode("%2Fhome%2Fa%20b%C3%A9.pdf").value(), "/home/a b\xC3\xA9.pdf");
  EXPECT_EQ(percentDecode("/plain/path").value(), "/plain/path");
  // Lowercase and uppercase hex digits are both accepted.
  EXPECT_EQ(percentDecode("%2f%2F").value(), "//");
  // A lone "%", a short escape, non-hex digits and an escaped NUL are each refused.
  for (const char* bad : {"%", "%2", "%zz", "/a%2", "%00", "/a%00b"}) EXPECT_FALSE(percentDecode(bad).ok()) << bad;
  EXPECT_EQ(percentDecode("a%00b", true).value(), std::string("a\0b", 3));
  // keepNul does not relax an escape cut short.
  EXPECT_FALSE(percentDecode("a%0", true).ok());
}

TEST(ResolvePathTest, NormalisesLexicallyWithoutTheDisk) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Nothing under "/no-such-dir" exists, so only the root passes through realpath and the rest is
  // settled lexically, losing the trailing slash.
  for (auto [in, out] : {Case{"/", "/"}, Case{"//", "/"}, Case{"/..", "/"}, Case{"/../..", "/"},
                         Case{"/no-such-dir/./a/../b//c/", "/no-such-dir/b/c"}, Case{"/no-such-dir/..", "/"}})
    EXPECT_EQ(resolvePath(in).value(), out) << in;
  EXPECT_FALSE(resolvePath("no/slash").ok());
}

}  // namespace
}  // namespace shell
