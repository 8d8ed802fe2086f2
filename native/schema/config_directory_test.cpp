/*
 * Tests the configuration folder lookup under a temporary home, with the environment variables set
 * through ScopedEnvironment. It covers where the folder lies for several XDG values, that locating
 * creates nothing while userConfigDirectory creates the folder, how a file in the way is reported
 * directly and through load, and that new folders and database files get owner-only modes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>

#include "schema/scoped_environment.h"
#include "schema/test_support.h"

namespace sql::testing {
namespace {

struct ConfigCase {
  std::string name;
  std::optional<std::string> xdg;  // relative to the temporary home when not absolute
  // When true, xdg is rooted in the temporary home before it is set, so every expected path can
  // stay relative to that home.
  bool xdgAbsolute;
  std::string expected;  // relative to the temporary home
};
void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }

class ConfigDirectory : public ::testing::TestWithParam<ConfigCase> {
 protected:
  TemporaryDirectory home_;
};

TEST_P(ConfigDirectory, IsLocatedWithoutCreatingAndCreatedWithItsParents) {
  const ConfigCase& c = GetParam();
  ScopedEnvironment home("HOME", home_.path().string());
  std::optional<std::string> xdg = c.xdg;
  if (xdg && c.xdgAbsolute) xdg = (home_.path() / *xdg).string();
  ScopedEnvironment config("XDG_CONFIG_HOME", xdg);
  auto located = locateUserConfigDirectory("za.co.quorvex.app");
  ASSERT_TRUE(located.ok()) << located.error();
  EXPECT_EQ(located.value(), home_.path() / c.expected);
  // The home starts empty, so any folder that locating created would show up here.
  EXPECT_TRUE(std::filesystem::is_empty(home_.path()));

  auto directory = userConfigDirectory("za.co.quorvex.app");
  ASSERT_TRUE(directory.ok()) << directory.error();
  EXPECT_EQ(directory.value(), home_.path() / c.expected);
  EXPECT_TRUE(std::filesystem::is_directory(directory.value()));
}

// Empty and relative XDG_CONFIG_HOME values both fall back to HOME/.config, as
// absoluteEnvironmentPath rejects them. Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(
    Environment, ConfigDirectory,
    ::testing::Values(ConfigCase{"XdgConfigHome", "deep/xdg", true, "deep/xdg/za.co.quorvex.app"},
                      ConfigCase{"DefaultUnderHome", std::nullopt, false, ".config/za.co.quorvex.app"},
                      ConfigCase{"EmptyXdgIsIgnored", "", false, ".config/za.co.quorvex.app"},
                      ConfigCase{"RelativeXdgIsIgnored", "relative/xdg", false, ".config/za.co.quorvex.app"}),
    [](const auto& info) { return info.param.name; });

TEST(ConfigDirectoryFailure, FileInTheWayIsReported) {
  TemporaryDirectory home;
  // A plain file stands where the configuration home should be a folder, so creating the
  // identifier folder beneath it fails with "Not a directory".
  std::ofstream(home.path() / "blocker").close();
  ScopedEnvironment config("XDG_CONFIG_HOME", (home.path() / "blocker").string());
  auto directory = userConfigDirectory("za.co.quorvex.app");
  ASSERT_FALSE(directory.ok());
  EXPECT_EQ(directory.error(), "cannot create the configuration directory " +
                                   (home.path() / "blocker" / "za.co.quorvex.app").string() + ": Not a directory");
}

TEST(ConfigDirectoryFailure, LoadAnswersTheReason) {
  TemporaryDirectory home;
  std::ofstream(home.path() / "blocker").close();
  ScopedEnvironment config("XDG_CONFIG_HOME", (home.path() / "blocker").string());
  SqlCommandSetOptions options;
  // load reports the folder error word for word, as the exact text comparison below requires.
  options.configDirectory = [] { return userConfigDirectory("za.co.quorvex.app"); };
  SqlCommandSet commands(std::move(options));
  EXPECT_EQ(errorOf(commands.load("sqlite:brellin.db")), "cannot create the configuration directory " +
                                                             (home.path() / "blocker" / "za.co.quorvex.app").string() +
                                                             ": Not a directory");
}

// Where the home folder is not private, other accounts must still not read the books.
TEST(ConfigDirectoryPrivacy, NewFoldersAndTheDatabaseAreTheUsersAlone) {
  TemporaryDirectory home;
  // The home is opened to other accounts, so that only the modes the code sets keep the new
  // folders private.
  std::filesystem::permissions(home.path(), std::filesystem::perms(0755));
  ScopedEnvironment config("XDG_CONFIG_HOME", (home.path() / "xdg").string());
  // An umask of 022 alone would leave new files at 0644 and folders at 0755, so the expected 0600
  // and 0700 must come from the code.
  const mode_t savedUmask = umask(022);
  SqlCommandSetOptions options;
  options.configDirectory = [] { return userConfigDirectory("za.co.quorvex.app"); };
  SqlCommandSet commands(std::move(options));
  const Result<Json> loaded = commands.load("sqlite:brellin.db");
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  // A read opens the write-ahead log and the shared memory beside the file.
  answerOf(commands.select("sqlite:brellin.db", "SELECT count(*) AS n FROM sqlite_schema", Json::array()));
  umask(savedUmask);
  // Masks st_mode with 07777, keeping the permission and special bits and dropping the file-type
  // bits.
  const auto modeOf = [](const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
  };
  const std::filesystem::path folder = home.path() / "xdg" / "za.co.quorvex.app";
  // The existing home keeps 0755, while the xdg folder and the identifier folder are both new and
  // get 0700.
  EXPECT_EQ(modeOf(home.path()), 0755u);
  EXPECT_EQ(modeOf(home.path() / "xdg"), 0700u);
  EXPECT_EQ(modeOf(folder), 0700u);
  // The database file, its write-ahead log and its shared-memory file must all be readable by the
  // owner alone.
  for (const char* file : {"brellin.db", "brellin.db-wal", "brellin.db-shm"})
    EXPECT_EQ(modeOf(folder / file), 0600u) << file;
}

}  // namespace
}  // namespace sql::testing
