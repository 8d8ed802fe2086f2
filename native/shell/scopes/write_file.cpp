#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/scopes/descriptor.h"
#include "shell/scopes/file_writes.h"
#include "shell/scopes/path_scope.h"
#include "shell/scopes/staged_file.h"

namespace shell {
namespace {

bool replacesWholeFile(const WriteOptions& options) {
  return options.create && options.truncate && !options.append && !options.createNew;
}

// The old content survives any failure: the bytes go into a file of their own beside the target.
context::Status replaceFile(const std::string& path, std::span<const std::uint8_t> bytes, const WriteOptions& options) {
  auto staged = StagedFile::begin(path, options.mode);
  if (!staged) return context::Error{staged.error()};
  if (auto written = staged.value()->append(bytes); !written) return written;
  return staged.value()->commit();
}

context::Status writeInPlace(const std::string& path, std::span<const std::uint8_t> bytes,
                             const WriteOptions& options) {
  // O_NONBLOCK keeps a FIFO at the path from stalling the worker; regular files ignore it. The
  // file is emptied only once it is known to be one that may be written.
  int flags = O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  if (options.createNew) flags |= O_CREAT | O_EXCL;
  else if (options.create) flags |= O_CREAT;
  if (options.append) flags |= O_APPEND;
  mode_t mode = options.mode ? static_cast<mode_t>(*options.mode) : kDefaultFileMode;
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
  if (replacesWholeFile(options)) return replaceFile(path, bytes, options);
  removeStaleTemporaryFiles(path);
  return writeInPlace(path, bytes, options);
}

}  // namespace shell
