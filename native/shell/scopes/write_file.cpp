#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "shell/scopes/path_scope.h"

namespace shell {
namespace {

constexpr mode_t kDefaultMode = 0666;  // the umask narrows it, as for any new file

constexpr mode_t kPermissionBits = 0777;

context::Error writeError(const std::string& path, const std::string& reason) {
  return context::Error{"failed to write bytes to file at path: " + path + " with error: " + reason};
}

context::Error writeError(const std::string& path, int error) {
  return writeError(path, std::system_category().message(error));
}

// Closes on every path out, so no descriptor leaks from an early return.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Answers 0 or the errno of close: a full disk may only show up here.
  int close() {
    int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

int writeAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return 0;
}

bool replacesWholeFile(const WriteOptions& options) {
  return options.create && options.truncate && !options.append && !options.createNew;
}

// ".<name>.<pid>-<counter>-<random>.tmp" beside the target.
std::string temporaryNameBeside(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  static thread_local std::mt19937 random{std::random_device{}()};
  auto slash = path.rfind('/');
  return path.substr(0, slash + 1) + "." + path.substr(slash + 1) + "." + std::to_string(getpid()) + "-" +
         std::to_string(counter++) + "-" + std::to_string(random()) + ".tmp";
}

// The folder that holds `path`, an absolute path.
std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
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

// A crash between writing a temporary file and renaming it leaves the file behind; any later
// write into the same folder removes it, whatever its target was. A pid names a process of this
// machine only (another PID namespace or an NFS client has its own), so a file must also be old:
// a recent one may still be on its way to its target.
void removeStaleTemporaryFiles(const std::string& path) {
  struct CloseListing {
    void operator()(DIR* listing) const { closedir(listing); }
  };
  std::unique_ptr<DIR, CloseListing> listing(opendir(folderOf(path).c_str()));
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

// Flushes the folder's entries, so that a rename into it survives a crash. Some file systems
// cannot flush a folder (EINVAL); there the rename is as safe as they make it.
int flushFolder(const std::string& folder) {
  Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) return errno;
  if (fsync(fd.get()) != 0 && errno != EINVAL) return errno;
  return 0;
}

// Writes a sibling file and renames it over the target, so the old content survives any failure.
context::Status replaceFile(const std::string& path, std::span<const std::uint8_t> bytes, const WriteOptions& options) {
  struct stat existing;
  bool exists = lstat(path.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) return writeError(path, S_ISDIR(existing.st_mode) ? EISDIR : EINVAL);
  // A rename would replace a file that a plain write could not open; refuse it the same way.
  if (exists && access(path.c_str(), W_OK) != 0) return writeError(path, errno);
  std::string temporary = temporaryNameBeside(path);
  mode_t mode = options.mode ? static_cast<mode_t>(*options.mode) : kDefaultMode;
  Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
  if (fd.get() < 0) return writeError(path, errno);
  int error = 0;
  if (exists && !options.mode) {
    // The replacement keeps the permissions (and, where allowed, the owner) of the file it
    // replaces, never a set-uid, set-gid or sticky bit. The owner goes first: changing it would
    // clear those bits again.
    (void)!fchown(fd.get(), existing.st_uid, existing.st_gid);
    if (fchmod(fd.get(), existing.st_mode & kPermissionBits) != 0) error = errno;
  }
  if (error == 0) error = writeAll(fd.get(), bytes);
  // Without the flush a crash soon after could leave an empty file under the target's name.
  if (error == 0 && fsync(fd.get()) != 0) error = errno;
  if (int closeError = fd.close(); error == 0) error = closeError;
  if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temporary.c_str());
    return writeError(path, error);
  }
  if (int flushError = flushFolder(folderOf(path)); flushError != 0) return writeError(path, flushError);
  return context::okStatus();
}

context::Status writeInPlace(const std::string& path, std::span<const std::uint8_t> bytes,
                             const WriteOptions& options) {
  // O_NONBLOCK keeps a FIFO at the path from stalling the worker; regular files ignore it. The
  // file is emptied only once it is known to be one that may be written.
  int flags = O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  if (options.createNew) flags |= O_CREAT | O_EXCL;
  else if (options.create) flags |= O_CREAT;
  if (options.append) flags |= O_APPEND;
  mode_t mode = options.mode ? static_cast<mode_t>(*options.mode) : kDefaultMode;
  Descriptor fd(::open(path.c_str(), flags, mode));
  if (fd.get() < 0) return writeError(path, errno);
  struct stat info;
  if (fstat(fd.get(), &info) != 0) return writeError(path, errno);
  if (!S_ISREG(info.st_mode)) return writeError(path, EINVAL);
  // Another name of the same file may lie outside the scope.
  if (info.st_nlink > 1) return writeError(path, "the file has more than one link");
  if (!options.append && options.truncate && ftruncate(fd.get(), 0) != 0) return writeError(path, errno);
  if (int error = writeAll(fd.get(), bytes); error != 0) return writeError(path, error);
  if (int error = fd.close(); error != 0) return writeError(path, error);
  return context::okStatus();
}

// Reads one optional flag; false when present with the wrong type.
bool readFlag(const nlohmann::json& object, const char* name, bool& flag) {
  auto field = object.find(name);
  if (field == object.end() || field->is_null()) return true;
  if (!field->is_boolean()) return false;
  flag = field->get<bool>();
  return true;
}

}  // namespace

WriteOptions parseWriteOptions(std::optional<std::string_view> header) {
  if (!header) return {};
  auto object = nlohmann::json::parse(*header, nullptr, false);
  if (!object.is_object()) return {};
  WriteOptions options;
  bool truncateGiven = object.contains("truncate") && !object["truncate"].is_null();
  if (!readFlag(object, "append", options.append) || !readFlag(object, "create", options.create) ||
      !readFlag(object, "createNew", options.createNew) || !readFlag(object, "truncate", options.truncate))
    return {};
  if (options.append && !truncateGiven) options.truncate = false;
  if (auto mode = object.find("mode"); mode != object.end() && !mode->is_null()) {
    if (!mode->is_number_unsigned() || mode->get<std::uint64_t>() > 07777) return {};
    options.mode = mode->get<std::uint32_t>();
  }
  return options;
}

context::Status writeFileBytes(const std::string& path, std::span<const std::uint8_t> bytes,
                               const WriteOptions& options) {
  if (options.mode && (*options.mode & ~kPermissionBits) != 0)
    return writeError(path, "set-uid, set-gid and sticky bits are not allowed");
  removeStaleTemporaryFiles(path);
  return replacesWholeFile(options) ? replaceFile(path, bytes, options) : writeInPlace(path, bytes, options);
}

}  // namespace shell
