/*
 * Places a FIFO, a directory, or a symlink to a character device or to an outside FIFO where the
 * database, its -wal or its -shm file would go. Each test checks that load() refuses the path as
 * not a regular file, leaves the target's mode unchanged, writes nothing into a FIFO and creates
 * no other companion file. Two further tests put a symlink in the database's place. One points to
 * an empty file, which becomes the database and keeps its mode. The other points to nothing, and
 * the file is created at the link's target with the mode the umask gives.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>

#include "schema/test_support.h"

// What a load finds in the database's place and in those of its write-ahead log and shared
// memory: only regular files are opened, and only a file the load has just created gets the mode
// for the user alone.

namespace sql::testing {
namespace {

// stat follows symlinks and answers the whole st_mode, type bits included, so a comparison catches
// a change of type as well as of permissions.
mode_t modeOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode;
}

class DatabasePlace : public ::testing::Test {
 protected:
  std::filesystem::path directory() const { return home_.path() / "za.co.quorvex.app"; }
  std::filesystem::path place() const { return directory() / "brellin.db"; }
  // A directory beside the configuration directory, into which the symlinks point.
  std::filesystem::path outside() const { return home_.path() / "elsewhere"; }

  void SetUp() override {
    std::filesystem::create_directories(directory());
    std::filesystem::create_directories(outside());
  }

  TemporaryDirectory home_;
};

struct NotARegularFile {
  std::string name;
  // Puts something in `place` and answers the path whose mode must stay as it was.
  std::function<std::filesystem::path(const std::filesystem::path& place, const std::filesystem::path& outside)> make;
};
// Gives each parameter a readable name in failure messages instead of a dump of its bytes.
void PrintTo(const NotARegularFile& c, std::ostream* os) { *os << c.name; }

// The database's own place (""), or that of its write-ahead log or shared memory beside a
// database made before.
class NotARegularFileInThePlace : public DatabasePlace,
                                  public ::testing::WithParamInterface<std::tuple<NotARegularFile, std::string>> {};

TEST_P(NotARegularFileInThePlace, IsRefusedWithoutBeingOpened) {
  const auto& [kind, suffix] = GetParam();
  // For the -wal and -shm cases, a real database is loaded first, so the planted object sits
  // beside an existing database.
  if (!suffix.empty()) {
    ASSERT_EQ(answerOf(productCommandSet(directory())->load(kUrl)), kUrl);
  }
  // `taken` is the path that load() meets; `untouched` is where make() says the mode must hold,
  // which is the target for the symlink cases.
  const std::filesystem::path taken = place().string() + suffix;
  const std::filesystem::path untouched = kind.make(taken, outside());
  const mode_t before = modeOf(untouched);
  // A reader and writer of our own keep any open of a FIFO from blocking, and show what was written.
  const int held = S_ISFIFO(before) ? ::open(untouched.c_str(), O_RDWR | O_NONBLOCK) : -1;

  auto commands = productCommandSet(directory());
  EXPECT_EQ(errorOf(commands->load(kUrl)), "the database file " + taken.string() + " is not a regular file");
  EXPECT_EQ(modeOf(untouched), before);
  if (held >= 0) {
    char byte;
    // With O_NONBLOCK and a writer open, reading an empty FIFO fails with EAGAIN. A -1 with EAGAIN
    // therefore shows that no byte was written.
    EXPECT_EQ(::read(held, &byte, 1), -1) << "something was written to the FIFO";
    EXPECT_EQ(errno, EAGAIN);
    ::close(held);
  }
  for (const std::string companion : {"-wal", "-shm"}) {
    // The planted suffix is skipped. With suffix "-wal", only "-shm" must be absent; with the
    // database's own place, both must be.
    if (companion != suffix) {
      EXPECT_FALSE(std::filesystem::exists(place().string() + companion)) << companion;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotARegularFileInThePlace,
    ::testing::Combine(::testing::Values(NotARegularFile{"Fifo",
                                                         [](const auto& place, const auto&) {
                                                           EXPECT_EQ(mkfifo(place.c_str(), 0644), 0);
                                                           return place;
                                                         }},
                                         NotARegularFile{"Directory",
                                                         [](const auto& place, const auto&) {
                                                           std::filesystem::create_directory(place);
                                                           return place;
                                                         }},
                                         NotARegularFile{"CharacterDeviceThroughASymlink",
                                                         [](const auto& place, const auto&) {
                                                           // /dev/null is a character device, and its mode is
                                                           // compared afterwards, so load must not change it
                                                           // through the link.
                                                           std::filesystem::create_symlink("/dev/null", place);
                                                           return std::filesystem::path("/dev/null");
                                                         }},
                                         NotARegularFile{"FifoElsewhereThroughASymlink",
                                                         [](const auto& place, const auto& outside) {
                                                           const auto fifo = outside / "pipe";
                                                           EXPECT_EQ(mkfifo(fifo.c_str(), 0644), 0);
                                                           std::filesystem::create_symlink(fifo, place);
                                                           return fifo;
                                                         }}),
                       ::testing::Values("", "-wal", "-shm")),
    [](const auto& info) {
      const std::string& suffix = std::get<1>(info.param);
      // Gives names such as "FifoAtTheLog" or "DirectoryAtTheSharedMemory", and the kind's name
      // alone for the database's own place.
      return std::get<0>(info.param).name + (suffix.empty() ? "" : suffix == "-wal" ? "AtTheLog" : "AtTheSharedMemory");
    });

TEST_F(DatabasePlace, AnEmptyFileElsewhereThroughASymlinkBecomesTheDatabaseAndKeepsItsMode) {
  const auto target = outside() / "books.db";
  std::ofstream(target).close();
  // 0644 is wider than a user-only mode, so any change made through the link would show.
  std::filesystem::permissions(target, std::filesystem::perms(0644));
  std::filesystem::create_symlink(target, place());

  auto commands = productCommandSet(directory());
  ASSERT_EQ(answerOf(commands->load(kUrl)), kUrl);
  // Masking with 07777 compares permission bits only, leaving out the file type.
  EXPECT_EQ(modeOf(target) & 07777, 0644u);
  // A size above zero shows that the schema was written through the link into the target.
  EXPECT_GT(std::filesystem::file_size(target), 0u) << "the schema went into the file linked to";
}

TEST_F(DatabasePlace, ALinkToNoFileMakesTheDatabaseThereWithoutSettingItsMode) {
  const auto target = outside() / "books.db";
  std::filesystem::create_symlink(target, place());
  // A 022 umask gives a created file 0644 unless load sets a mode itself. The old mask is restored
  // right after the load.
  const mode_t mask = ::umask(022);

  auto commands = productCommandSet(directory());
  ASSERT_EQ(answerOf(commands->load(kUrl)), kUrl);
  ::umask(mask);
  EXPECT_EQ(modeOf(target) & 07777, 0644u) << "the mode of a file outside the folder was changed";
  EXPECT_GT(std::filesystem::file_size(target), 0u);
}

}  // namespace
}  // namespace sql::testing
