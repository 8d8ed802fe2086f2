#include "shell/scopes/staged_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <random>
#include <string_view>
#include <system_error>
#include <utility>

#include "shell/scopes/file_writes.h"

namespace shell {
namespace {

// ".<name>.<pid>-<counter>-<random>.tmp".
std::string temporaryNameFor(std::string_view name) {
  static std::atomic<unsigned> counter{0};
  static thread_local std::mt19937 random{std::random_device{}()};
  return "." + std::string(name) + "." + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
         std::to_string(random()) + ".tmp";
}

// The folder that holds `path`, an absolute path, and the name in it.
std::pair<std::string, std::string> splitPath(const std::string& path) {
  const auto slash = path.rfind('/');
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// The process that made `entry`, when it is one of our temporary files: ".<name>.<pid>-<n>-<r>.tmp".
std::optional<pid_t> temporaryFileOwner(std::string_view entry) {
  if (!entry.starts_with('.') || !entry.ends_with(".tmp")) return std::nullopt;
  const std::string_view stem = entry.substr(0, entry.size() - 4);
  const auto dot = stem.rfind('.');
  if (dot == 0 || dot == std::string_view::npos) return std::nullopt;
  const std::string_view numbers = stem.substr(dot + 1);
  std::size_t dashes = 0;
  for (char c : numbers) {
    if (c == '-') ++dashes;
    else if (c < '0' || c > '9') return std::nullopt;
  }
  pid_t owner = 0;
  auto [end, failure] = std::from_chars(numbers.data(), numbers.data() + numbers.size(), owner);
  if (dashes != 2 || failure != std::errc() || *end != '-') return std::nullopt;
  return owner;
}

// A file being written is touched by every write; one untouched this long was left by a crash.
constexpr time_t kStaleAfterSeconds = 15 * 60;

}  // namespace

// A crash between writing a temporary file and renaming it leaves the file behind; any later
// write into the same folder removes it, whatever its target was. A pid names a process of this
// machine only (another PID namespace or an NFS client has its own), so a file must also be old:
// a recent one may still be on its way to its target.
void removeStaleTemporaryFiles(const std::string& path) {
  struct CloseListing {
    void operator()(DIR* listing) const { closedir(listing); }
  };
  std::unique_ptr<DIR, CloseListing> listing(opendir(splitPath(path).first.c_str()));
  if (!listing) return;
  const time_t now = time(nullptr);
  while (const dirent* entry = readdir(listing.get())) {
    auto owner = temporaryFileOwner(entry->d_name);
    if (!owner || *owner == getpid() || kill(*owner, 0) == 0 || errno != ESRCH) continue;
    struct stat info;
    if (fstatat(dirfd(listing.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
        now - info.st_mtime > kStaleAfterSeconds)
      unlinkat(dirfd(listing.get()), entry->d_name, 0);
  }
}

StagedFile::StagedFile(std::string path, int folder, std::string temporaryName, int fd)
    : path_(std::move(path)), folder_(folder), temporaryName_(std::move(temporaryName)), fd_(fd) {}

StagedFile::~StagedFile() {
  if (!committed_) unlinkat(folder_, temporaryName_.c_str(), 0);
  ::close(folder_);
}

context::Result<std::unique_ptr<StagedFile>> StagedFile::begin(const std::string& path,
                                                               std::optional<std::uint32_t> mode) {
  using R = context::Result<std::unique_ptr<StagedFile>>;
  if (mode && (*mode & ~kPermissionBits) != 0)
    return writeError(path, "set-uid, set-gid and sticky bits are not allowed");
  removeStaleTemporaryFiles(path);
  const auto [folderPath, name] = splitPath(path);
  const int folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return writeError(path, errno);
  struct stat existing;
  const bool exists = fstatat(folder, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
  int error = 0;
  if (exists && !S_ISREG(existing.st_mode)) error = S_ISDIR(existing.st_mode) ? EISDIR : EINVAL;
  // A rename would replace a file that a plain write could not open; refuse it the same way.
  else if (exists && faccessat(folder, name.c_str(), W_OK, 0) != 0) error = errno;
  const std::string temporary = temporaryNameFor(name);
  const int fd = error != 0 ? -1
                            : ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                                       mode ? static_cast<mode_t>(*mode) : kDefaultFileMode);
  if (error == 0 && fd < 0) error = errno;
  if (error != 0) {
    ::close(folder);
    return writeError(path, error);
  }
  std::unique_ptr<StagedFile> staged(new StagedFile(path, folder, temporary, fd));
  if (exists && !mode) {
    // The replacement keeps the permissions (and, where allowed, the owner) of the file it
    // replaces, never a set-uid, set-gid or sticky bit. The owner goes first: changing it would
    // clear those bits again.
    (void)!fchown(fd, existing.st_uid, existing.st_gid);
    if (fchmod(fd, existing.st_mode & kPermissionBits) != 0) return writeError(path, errno);
  }
  return R::Ok(std::move(staged));
}

context::Status StagedFile::append(std::span<const std::uint8_t> bytes) {
  if (fd_.get() < 0) return writeError(path_, EBADF);
  if (int error = writeAll(fd_.get(), bytes); error != 0) return writeError(path_, error);
  return context::okStatus();
}

context::Status StagedFile::commit() {
  if (fd_.get() < 0) return writeError(path_, EBADF);
  // Without the flush a crash soon after could leave an empty file under the target's name.
  int error = fsync(fd_.get()) != 0 ? errno : 0;
  if (int closeError = fd_.close(); error == 0) error = closeError;
  const std::string name = splitPath(path_).second;
  if (error == 0 && renameat(folder_, temporaryName_.c_str(), folder_, name.c_str()) != 0) error = errno;
  if (error != 0) return writeError(path_, error);
  committed_ = true;
  // Some file systems cannot flush a folder (EINVAL); there the rename is as safe as they make it.
  if (fsync(folder_) != 0 && errno != EINVAL) return writeError(path_, errno);
  return context::okStatus();
}

}  // namespace shell
