#pragma once

// What the two file writers (in place, and staged beside the target) share.

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <span>
#include <string>
#include <system_error>

#include "context/result.h"

namespace shell {

inline constexpr mode_t kDefaultFileMode = 0666;  // the umask narrows it, as for any new file

inline constexpr mode_t kPermissionBits = 0777;

// The one text of a failed file write, as the page sees it.
inline context::Error writeError(const std::string& path, const std::string& reason) {
  return context::Error{"failed to write bytes to file at path: " + path + " with error: " + reason};
}

inline context::Error writeError(const std::string& path, int error) {
  return writeError(path, std::system_category().message(error));
}

// Writes every byte; answers 0 or the errno of the write that failed.
inline int writeAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return 0;
}

}  // namespace shell
