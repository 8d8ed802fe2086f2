#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <random>
#include <system_error>

#include <nlohmann/json.hpp>

#include "shell/path_scope.h"

namespace shell {
namespace {

constexpr mode_t kDefaultMode = 0666;  // the umask narrows it, as for any new file

context::Error writeError(const std::string& path, int error) {
  return context::Error{"failed to write bytes to file at path: " + path +
                        " with error: " + std::system_category().message(error)};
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

std::string temporaryNameBeside(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  static thread_local std::mt19937 random{std::random_device{}()};
  auto slash = path.rfind('/');
  return path.substr(0, slash + 1) + "." + path.substr(slash + 1) + "." + std::to_string(getpid()) + "-" +
         std::to_string(counter++) + "-" + std::to_string(random()) + ".tmp";
}

// Writes a sibling file and renames it over the target, so the old content survives any failure.
context::Status replaceFile(const std::string& path, std::span<const std::uint8_t> bytes,
                            const WriteOptions& options) {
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
    // The replacement keeps the permissions (and, where allowed, the owner) of the file it replaces.
    if (fchmod(fd.get(), existing.st_mode & 07777) != 0) error = errno;
    (void)!fchown(fd.get(), existing.st_uid, existing.st_gid);
  }
  if (error == 0) error = writeAll(fd.get(), bytes);
  // Without the flush a crash soon after could leave an empty file where the old one was.
  if (error == 0 && exists && fsync(fd.get()) != 0) error = errno;
  if (int closeError = fd.close(); error == 0) error = closeError;
  if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temporary.c_str());
    return writeError(path, error);
  }
  return context::okStatus();
}

context::Status writeInPlace(const std::string& path, std::span<const std::uint8_t> bytes,
                             const WriteOptions& options) {
  // O_NONBLOCK keeps a FIFO at the path from stalling the worker; regular files ignore it.
  int flags = O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  if (options.createNew) flags |= O_CREAT | O_EXCL;
  else if (options.create) flags |= O_CREAT;
  if (options.append) flags |= O_APPEND;
  else if (options.truncate) flags |= O_TRUNC;
  mode_t mode = options.mode ? static_cast<mode_t>(*options.mode) : kDefaultMode;
  Descriptor fd(::open(path.c_str(), flags, mode));
  if (fd.get() < 0) return writeError(path, errno);
  struct stat info;
  if (fstat(fd.get(), &info) != 0) return writeError(path, errno);
  if (!S_ISREG(info.st_mode)) return writeError(path, EINVAL);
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
  return replacesWholeFile(options) ? replaceFile(path, bytes, options) : writeInPlace(path, bytes, options);
}

}  // namespace shell
