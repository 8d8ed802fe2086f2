/*
 * Checks StagedFile against a real folder made by mkdtemp for each case and removed whole
 * afterwards. The cases cover four behaviours: the target keeps its old bytes until commit, and an
 * uncommitted staged file leaves no trace once destroyed. A commit lands in the folder opened at
 * begin even after that folder is moved. A process that exits without running destructors leaves a
 * temporary file, which a later begin removes once it is old.
 */
#include "shell/scopes/staged_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace shell {
namespace {

namespace fs = std::filesystem;

class StagedFileTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quorvex-staged-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::span<const std::uint8_t> bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
  }
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The names in the folder, the target's among them.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_)) found.push_back(entry.path().filename().string());
    // Sorted so results do not depend on directory order; a temporary name starts with '.', which
    // sorts before letters, so in a two-entry listing it comes first.
    std::sort(found.begin(), found.end());
    return found;
  }

  fs::path dir_;
};

TEST_F(StagedFileTest, TheTargetKeepsWhatItHeldUntilTheWholeFileIsCommitted) {
  const fs::path target = dir_ / "all.csv";
  std::ofstream(target) << "last month's export";
  // Mode 0600 rather than the default, so the check after commit shows begin copied the old file's
  // permissions onto the replacement.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  auto staged = StagedFile::begin(target.string());
  ASSERT_TRUE(staged.ok()) << staged.error();
  for (std::string_view piece : {"header", "\r\nrow 1", "\r\nrow 2"}) {
    ASSERT_TRUE(staged.value()->append(bytes(piece)).ok());
    // Checked after every piece: appended bytes reach only the temporary file.
    EXPECT_EQ(read(target), "last month's export");
  }
  ASSERT_TRUE(staged.value()->commit().ok());
  EXPECT_EQ(read(target), "header\r\nrow 1\r\nrow 2");
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  // Destroying after a commit leaves the renamed file alone, so exactly one name remains.
  staged.value().reset();
  EXPECT_EQ(names(), std::vector<std::string>{"all.csv"});
}

TEST_F(StagedFileTest, OneNeverCommittedLeavesTheTargetAsItWasAndNoTemporaryFile) {
  std::ofstream(dir_ / "kept.csv") << "kept";
  for (const char* target : {"kept.csv", "new.csv"}) {
    auto staged = StagedFile::begin((dir_ / target).string());
    ASSERT_TRUE(staged.ok()) << staged.error();
    ASSERT_TRUE(staged.value()->append(bytes("part of it")).ok());
    // For new.csv the object from the kept.csv pass has already been destroyed, removing its
    // temporary file, so kept.csv and the new temporary file make the two.
    EXPECT_EQ(names().size(), 2u) << "the target and the temporary file";
  }
  EXPECT_EQ(names(), std::vector<std::string>{"kept.csv"});
  EXPECT_EQ(read(dir_ / "kept.csv"), "kept");
}

// The folder was checked when the file began: a folder put at its path meanwhile gets nothing.
TEST_F(StagedFileTest, LandsInTheFolderItBeganInWhateverTookItsPath) {
  fs::create_directory(dir_ / "exports");
  auto staged = StagedFile::begin((dir_ / "exports" / "all.csv").string());
  ASSERT_TRUE(staged.ok()) << staged.error();
  // The folder moves after begin and an empty one takes its path; commit renames through the
  // descriptor held since begin, so the file appears under moved.
  fs::rename(dir_ / "exports", dir_ / "moved");
  fs::create_directory(dir_ / "exports");
  ASSERT_TRUE(staged.value()->append(bytes("rows")).ok());
  ASSERT_TRUE(staged.value()->commit().ok());
  EXPECT_EQ(read(dir_ / "moved" / "all.csv"), "rows");
  EXPECT_TRUE(fs::is_empty(dir_ / "exports"));
}

// As kill -9 would: the process ends between two pieces. What it leaves is the old target and
// its temporary file, which the next file begun in that folder removes once it is old.
TEST_F(StagedFileTest, AProcessThatEndsOnTheWayLeavesTheTargetWholeAndItsTemporaryFileGoesLater) {
  const fs::path target = dir_ / "all.csv";
  std::ofstream(target) << "the export before";
  const pid_t writer = fork();
  if (writer == 0) {
    auto staged = StagedFile::begin(target.string());
    if (staged.ok()) (void)staged.value()->append(bytes("header\r\nrow 1"));
    _exit(staged.ok() ? 0 : 1);  // no destructor runs, as in a crash
  }
  int status = 0;
  ASSERT_EQ(waitpid(writer, &status, 0), writer);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read(target), "the export before");
  auto left = names();
  ASSERT_EQ(left.size(), 2u);
  const fs::path temporary = dir_ / left[0];
  // The name carries the child's pid, which the sweep tests with kill now that the child has been
  // reaped.
  EXPECT_TRUE(left[0].starts_with(".all.csv." + std::to_string(writer) + "-")) << left[0];
  EXPECT_EQ(read(temporary), "header\r\nrow 1");

  auto again = StagedFile::begin(target.string());  // too recent to be taken for a crash's
  ASSERT_TRUE(again.ok());
  again.value().reset();
  // Its owner has ended, but its mtime is seconds old, under the fifteen-minute limit, so the
  // sweep keeps it.
  EXPECT_TRUE(fs::exists(temporary));
  const struct timespec anHourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, temporary.c_str(), anHourAgo, 0), 0);
  // A different target in the same folder still sweeps it, since removal covers every temporary
  // file there.
  auto later = StagedFile::begin((dir_ / "other.csv").string());
  ASSERT_TRUE(later.ok());
  EXPECT_FALSE(fs::exists(temporary));
}

}  // namespace
}  // namespace shell
