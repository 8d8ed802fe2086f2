/*
 * Exercises parseWriteOptions and writeFileBytes. Option cases feed header text and compare every
 * field of the result. File cases each get a mkdtemp folder and check contents, modes, leftover
 * entries and error texts for replacements, in-place writes, links, FIFOs, special mode bits and
 * stale temporary files. A replacement for the C library's fsync records the path behind each
 * flushed descriptor while flushedPaths points at a vector.
 */
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "shell/scopes/path_scope.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// The files that fsync flushed while a test watches, by the names of their descriptors.
std::vector<std::string>* flushedPaths = nullptr;

}  // namespace
}  // namespace shell

// Stands in for the C library's fsync in this test program, to see what a write flushes.
extern "C" int fsync(int fd) {
  // RTLD_NEXT finds the next fsync after this program's own, so the real flush still happens; it
  // is looked up once.
  static const auto flush = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
  if (shell::flushedPaths != nullptr) {
    char target[PATH_MAX];
    // The /proc/self/fd entry is a link naming the descriptor's file or folder; readlink adds no
    // NUL, so length bounds the string.
    const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target);
    if (length > 0) shell::flushedPaths->emplace_back(target, static_cast<std::size_t>(length));
  }
  return flush(fd);
}

namespace shell {
namespace {

struct OptionsCase {
  const char* header;  // nullptr: no header
  WriteOptions expected;
};

class WriteOptionsTest : public testing::TestWithParam<OptionsCase> {};

TEST_P(WriteOptionsTest, ReadsTheHeaderOrFallsBackToTheDefaults) {
  const OptionsCase& c = GetParam();
  // A nullptr header becomes nullopt, a different case from the empty string.
  WriteOptions options = parseWriteOptions(c.header ? std::optional<std::string_view>(c.header) : std::nullopt);
  EXPECT_EQ(options.append, c.expected.append) << (c.header ? c.header : "(none)");
  EXPECT_EQ(options.create, c.expected.create);
  EXPECT_EQ(options.createNew, c.expected.createNew);
  EXPECT_EQ(options.truncate, c.expected.truncate);
  EXPECT_EQ(options.mode, c.expected.mode);
}

const WriteOptions kDefaults{};

// Any malformed header, wrong-typed flag, or negative, fractional or over-07777 mode falls back to
// the defaults. Append alone turns truncate off, but an explicit truncate keeps it, and create
// false alone still truncates. 384 is 0600.
INSTANTIATE_TEST_SUITE_P(
    Headers, WriteOptionsTest,
    testing::Values(OptionsCase{nullptr, kDefaults}, OptionsCase{"", kDefaults},
                    OptionsCase{"[object Object]", kDefaults}, OptionsCase{"undefined", kDefaults},
                    OptionsCase{"null", kDefaults}, OptionsCase{"[]", kDefaults}, OptionsCase{"{}", kDefaults},
                    OptionsCase{"{\"append\":\"yes\"}", kDefaults}, OptionsCase{"{\"mode\":-1}", kDefaults},
                    OptionsCase{"{\"mode\":1.5}", kDefaults}, OptionsCase{"{\"mode\":99999}", kDefaults},
                    OptionsCase{"{\"append\":true}", WriteOptions{true, true, false, false, std::nullopt}},
                    OptionsCase{"{\"append\":true,\"truncate\":true}", WriteOptions{true, true, false, true, {}}},
                    OptionsCase{"{\"create\":false}", WriteOptions{false, false, false, true, std::nullopt}},
                    OptionsCase{"{\"createNew\":true,\"mode\":384}", WriteOptions{false, true, true, true, 0600}},
                    OptionsCase{"{\"truncate\":null,\"mode\":null}", kDefaults}));

class WriteFileTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quorvex-write-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Goes through writeFileBytes, so the mode check, the replace-or-in-place choice and the sweep
  // all apply.
  static context::Status write(const std::string& path, std::string_view text, WriteOptions options = {}) {
    return writeFileBytes(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, options);
  }
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static unsigned modeOf(const std::string& path) {
    struct stat info;
    stat(path.c_str(), &info);
    // Keeps permission plus set-uid, set-gid and sticky bits, so a leaked special bit would show.
    return info.st_mode & 07777;
  }
  // Counts hidden entries too, so a leftover temporary file raises the count above one.
  std::size_t entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {})); }

  std::string dir_;
};

TEST_F(WriteFileTest, CreatesThenReplacesKeepingTheModeAndNoTemporaryFile) {
  std::string path = dir_ + "/invoice.pdf";
  ASSERT_TRUE(write(path, "first version").ok());
  EXPECT_EQ(read(path), "first version");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  // Default options replace the whole file through StagedFile, which copies the old 0600 onto the
  // new file.
  ASSERT_TRUE(write(path, "second").ok());
  EXPECT_EQ(read(path), "second");
  EXPECT_EQ(modeOf(path), 0600u);
  // An empty write is also a whole replacement.
  ASSERT_TRUE(write(path, "").ok());
  EXPECT_EQ(read(path), "");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(WriteFileTest, HonoursAppendCreateNewCreateAndMode) {
  std::string path = dir_ + "/log.csv";
  ASSERT_TRUE(write(path, "a", parseWriteOptions("{\"createNew\":true,\"mode\":384}")).ok());
  EXPECT_EQ(modeOf(path), 0600u);
  ASSERT_TRUE(write(path, "b", parseWriteOptions("{\"append\":true}")).ok());
  EXPECT_EQ(read(path), "ab");
  // createNew opens with O_EXCL, which refuses the existing file.
  EXPECT_FALSE(write(path, "c", parseWriteOptions("{\"createNew\":true}")).ok());
  EXPECT_EQ(read(path), "ab");
  // Neither truncating nor appending, the write starts at offset 0 and overwrites one byte: "ab"
  // becomes "Xb".
  ASSERT_TRUE(write(path, "X", parseWriteOptions("{\"truncate\":false,\"create\":false}")).ok());
  EXPECT_EQ(read(path), "Xb");
  // Without O_CREAT the open of an absent path fails instead of making it.
  EXPECT_FALSE(write(dir_ + "/missing.csv", "x", parseWriteOptions("{\"create\":false}")).ok());
}

// Emptying without create truncates that very file, and makes none where it has gone.
TEST_F(WriteFileTest, EmptiesInPlaceButNeverCreatesWithoutCreate) {
  std::string path = dir_ + "/export.csv";
  ASSERT_TRUE(write(path, "header\r\nrow").ok());
  // Not a whole replacement because create is false, so the existing file is truncated in place.
  ASSERT_TRUE(write(path, "", parseWriteOptions("{\"append\":false,\"create\":false}")).ok());
  EXPECT_EQ(read(path), "");
  fs::remove(path);
  for (const char* options : {"{\"append\":true,\"create\":false}", "{\"append\":false,\"create\":false}"})
    EXPECT_FALSE(write(path, "row", parseWriteOptions(options)).ok()) << options;
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(WriteFileTest, AFailedReplaceLeavesTheOldFileWhole) {
  std::string path = dir_ + "/invoice.pdf";
  ASSERT_TRUE(write(path, "saved earlier").ok());
  // A file-size limit makes the write fail the way a full disk would.
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  // A 4-byte limit sits below the replacement's length. SIGXFSZ is ignored so the write returns an
  // error instead of ending the process. Both are restored before any assertion can return.
  struct rlimit tiny = {4, saved.rlim_max};
  setrlimit(RLIMIT_FSIZE, &tiny);
  context::Status status = write(path, "a much longer replacement");
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  ASSERT_FALSE(status.ok());
  // Only the prefix is compared, since the error text after it comes from the system.
  EXPECT_TRUE(status.error().starts_with("failed to write bytes to file at path: " + path + " with error: "))
      << status.error();
  EXPECT_EQ(read(path), "saved earlier");
  // The failed StagedFile's destructor removed its temporary file.
  EXPECT_EQ(entries(), 1u);
}

TEST_F(WriteFileTest, NeverWritesThroughALinkOrIntoAFifoOrFolder) {
  std::string target = dir_ + "/target.txt";
  ASSERT_TRUE(write(target, "untouched").ok());
  fs::create_symlink(target, dir_ + "/link");
  fs::create_symlink(dir_ + "/nowhere", dir_ + "/dangling");
  // begin's fstatat without following refuses a link as not regular; in place, O_NOFOLLOW or
  // O_EXCL refuses opening one.
  for (const char* options : {"", "{\"append\":true}", "{\"createNew\":true}"}) {
    EXPECT_FALSE(write(dir_ + "/link", "x", parseWriteOptions(options)).ok()) << options;
    EXPECT_FALSE(write(dir_ + "/dangling", "x", parseWriteOptions(options)).ok()) << options;
  }
  EXPECT_EQ(read(target), "untouched");
  EXPECT_FALSE(fs::exists(dir_ + "/nowhere"));

  ASSERT_EQ(mkfifo((dir_ + "/fifo").c_str(), 0600), 0);
  // A replacement refuses the FIFO as not regular; the in-place append opens with O_NONBLOCK,
  // which with no reader fails at once.
  EXPECT_FALSE(write(dir_ + "/fifo", "x").ok());
  EXPECT_FALSE(write(dir_ + "/fifo", "x", parseWriteOptions("{\"append\":true}")).ok());
  // Splitting gives the folder's own name, which begin refuses with EISDIR.
  EXPECT_FALSE(write(dir_, "x").ok());
}

// Another name of the same file may lie outside the scope: only a whole replacement, which
// gives the name inside a file of its own, may go through such a link.
TEST_F(WriteFileTest, WritesInPlaceNeverReachAFileThroughAHardLink) {
  const std::string outside = dir_ + "/outside.txt";
  ASSERT_TRUE(write(outside, "outside").ok());
  const std::string link = dir_ + "/inside.txt";
  fs::create_hard_link(outside, link);
  // Each of these writes in place and meets the link-count check; the default replacement below is
  // allowed.
  for (const char* options : {"{\"append\":true}", "{\"truncate\":false,\"create\":false}", "{\"create\":false}"}) {
    auto written = write(link, "changed", parseWriteOptions(options));
    ASSERT_FALSE(written.ok()) << options;
    EXPECT_EQ(written.error(),
              "failed to write bytes to file at path: " + link + " with error: the file has more than one link");
  }
  EXPECT_EQ(read(outside), "outside");
  // The rename gives the inside name a new file, breaking the link, so the outside file keeps its
  // content.
  ASSERT_TRUE(write(link, "replaced").ok());
  EXPECT_EQ(read(link), "replaced");
  EXPECT_EQ(read(outside), "outside");
}

TEST_F(WriteFileTest, RefusesSetUidSetGidAndStickyModesAndAppliesTheUmask) {
  for (const char* mode : {"2559", "1517", "512"}) {  // 04777, 02755, 01000
    const std::string path = dir_ + "/special-" + mode;
    auto written = write(path, "x", parseWriteOptions("{\"mode\":" + std::string(mode) + "}"));
    ASSERT_FALSE(written.ok()) << mode;
    EXPECT_EQ(written.error(), "failed to write bytes to file at path: " + path +
                                   " with error: set-uid, set-gid and sticky bits are not allowed");
    EXPECT_FALSE(fs::exists(path));
  }
  const mode_t saved = umask(027);
  // 511 is 0777 and 438 is 0666; under umask 027 they become 0750 and 0640, and the default mode
  // also gives 0640.
  EXPECT_TRUE(write(dir_ + "/new.pdf", "x", parseWriteOptions("{\"mode\":511}")).ok());
  EXPECT_TRUE(write(dir_ + "/plain.pdf", "x").ok());
  EXPECT_TRUE(write(dir_ + "/log.csv", "x", parseWriteOptions("{\"createNew\":true,\"mode\":438}")).ok());
  umask(saved);
  EXPECT_EQ(modeOf(dir_ + "/new.pdf"), 0750u);
  EXPECT_EQ(modeOf(dir_ + "/plain.pdf"), 0640u);
  EXPECT_EQ(modeOf(dir_ + "/log.csv"), 0640u);
  // Replacing a set-uid file does not pass the bit on.
  chmod((dir_ + "/plain.pdf").c_str(), 04755);
  // With no mode given the replacement copies the old permissions masked to kPermissionBits: 04755
  // becomes 0755.
  ASSERT_TRUE(write(dir_ + "/plain.pdf", "y").ok());
  EXPECT_EQ(modeOf(dir_ + "/plain.pdf"), 0755u);
}

TEST_F(WriteFileTest, RemovesOldTemporaryFilesOfEndedProcessesBesideAnyTarget) {
  const pid_t ended = fork();
  // A child that exits at once and is reaped leaves a pid that kill reports as gone (ESRCH).
  if (ended == 0) _exit(0);
  waitpid(ended, nullptr, 0);
  const auto temporary = [&](std::string_view target, pid_t owner, std::string_view rest) {
    return dir_ + "/." + std::string(target) + "." + std::to_string(owner) + std::string(rest);
  };
  const auto makeFile = [](const std::string& file, bool old) {
    std::ofstream(file) << "left by a crash";
    const struct timespec anHourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    if (old) {
      ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), anHourAgo, 0), 0);
    }
  };
  // Old, owned by the ended pid and of the pattern; dots or dashes in the target do not matter, as
  // only the text after the last dot before ".tmp" is parsed.
  const std::vector<std::string> stale = {
      temporary("invoice.pdf", ended, "-0-12345.tmp"),
      temporary("invoices-unpaid-2026-03-01.csv", ended, "-3-9.tmp"),  // a name no later write takes
      temporary("a.b", ended, "-0-1.tmp")};
  // kill on pid 1 never gives ESRCH. A name without a target has its last dot at index 0, and one
  // without the leading dot fails the pattern.
  const std::vector<std::string> kept = {
      temporary("invoice.pdf", 1, "-0-1.tmp"),          // a running process may still rename it
      temporary("invoice.pdf", getpid(), "-9-1.tmp"),   // this process's own
      temporary("invoice.pdf", ended, "-0-1.tmp.bak"),  // not of the pattern
      temporary("invoice.pdf", ended, "-a-1.tmp"),
      dir_ + "/." + std::to_string(ended) + "-0-1.tmp",  // no name
      dir_ + "/invoice.pdf." + std::to_string(ended) + "-0-1.tmp"};
  // Its pid may belong to another machine or container, where a save is still on its way.
  const std::string recent = temporary("quote.pdf", ended, "-0-1.tmp");
  for (const std::string& file : stale) makeFile(file, true);
  for (const std::string& file : kept) makeFile(file, true);
  // Left with its current mtime, under fifteen minutes, so it is kept though its owner has ended.
  makeFile(recent, false);
  // One write to invoice.pdf sweeps the whole folder, reaching other targets' temporary files too.
  ASSERT_TRUE(write(dir_ + "/invoice.pdf", "%PDF").ok());
  for (const std::string& file : stale) EXPECT_FALSE(fs::exists(file)) << file;
  for (const std::string& file : kept) EXPECT_TRUE(fs::exists(file)) << file;
  EXPECT_TRUE(fs::exists(recent));
  EXPECT_EQ(read(dir_ + "/invoice.pdf"), "%PDF");
}

// A new file renamed into place unflushed can be empty, or missing, after a power cut.
TEST_F(WriteFileTest, AReplacementIsFlushedAndSoIsItsFolderAfterTheRename) {
  for (const char* target : {"new.pdf", "new.pdf"}) {  // first made, then replaced
    std::vector<std::string> flushed;
    flushedPaths = &flushed;
    const bool written = write(dir_ + "/" + target, "%PDF").ok();
    flushedPaths = nullptr;
    ASSERT_TRUE(written);
    // Exactly two flushes: the temporary file before the rename, then the folder after it.
    ASSERT_EQ(flushed.size(), 2u);
    EXPECT_TRUE(flushed[0].starts_with(dir_ + "/." + target + ".") && flushed[0].ends_with(".tmp")) << flushed[0];
    EXPECT_EQ(flushed[1], dir_);
  }
}

}  // namespace
}  // namespace shell
