#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "context/glob_pattern.h"
#include "context/permission_table.h"
#include "context/result.h"

namespace shell {

// Strict percent-decoding of a header value ("%2Fhome%2Fa%20b.pdf" -> "/home/a b.pdf"). Fails on
// a "%" not followed by two hex digits and, unless `keepNul`, on an escaped NUL byte.
context::Result<std::string> percentDecode(std::string_view encoded, bool keepNul = false);

// The form every path is compared in: absolute, "." and ".." and repeated "/" removed
// lexically, then the symlinks of its existing part resolved (realpath of the longest existing
// prefix, the rest appended). Fails on a relative path, or when the existing part cannot be
// resolved (e.g. it ends in a dangling symlink). Touches the file system (lstat/realpath).
context::Result<std::string> resolvePath(std::string_view absolutePath);

// The folders that "$HOME", "$DESKTOP" and "$DOWNLOAD" stand for. An empty folder means
// "unknown": patterns that use it admit nothing.
struct ScopeFolders {
  std::string home;
  std::string desktop;
  std::string download;
};

// Paths that the save panel returned in this run, kept in resolved form. Thread-safe: the dialog
// adds on the main thread, writers ask on workers.
class SavePanelPaths {
 public:
  // Resolves the path as resolvePath does (a few lstat calls) and keeps it; a path that does not
  // resolve is ignored.
  void remember(std::string_view path);
  bool contains(std::string_view resolvedPath) const;

 private:
  mutable std::mutex mutex_;
  std::set<std::string, std::less<>> paths_;
};

// The file system's path check, compiled from the "fs" global scope (maps with "path").
// Immutable apart from the referenced SavePanelPaths; any thread.
class PathScope {
 public:
  // `returned` must outlive the scope. Fails if a "path" value is not text or does not compile.
  static context::Result<PathScope> create(const context::CommandSetScope& fs, const ScopeFolders& folders,
                                           const SavePanelPaths& returned);

  // Decodes the percent-encoded `path` header, resolves it, and answers the resolved path when
  // it is valid UTF-8 and matches an allow pattern and no deny pattern, or equals a path the
  // save panel returned. Otherwise "forbidden path: <decoded path>". The caller must write to the answered path, not
  // to the one it was given: only the answered one was checked.
  context::Result<std::string> admit(std::string_view encodedPath) const;

 private:
  PathScope(std::vector<context::GlobPattern> allow, std::vector<context::GlobPattern> deny,
            const SavePanelPaths& returned);
  bool matches(const std::string& resolved) const;

  std::vector<context::GlobPattern> allow_;
  std::vector<context::GlobPattern> deny_;
  const SavePanelPaths* returned_;
};

// The `options` header of write_file. Missing or unreadable options mean the defaults: create
// the file when missing, empty it when present.
struct WriteOptions {
  bool append = false;
  bool create = true;
  bool createNew = false;  // fail when the file exists
  bool truncate = true;
  std::optional<std::uint32_t> mode;  // permission bits of a new file; default 0666 less umask
};

// Reads {"append":bool,"create":bool,"createNew":bool,"truncate":bool,"mode":n}. A missing header,
// invalid JSON, a non-object or a field of the wrong type gives the defaults; absent fields keep
// theirs (truncate defaults to false when append is set).
WriteOptions parseWriteOptions(std::optional<std::string_view> header);

// Writes `bytes` to `path` (an answer of PathScope::admit). With the defaults the file is
// replaced atomically (a temporary file in the same folder, then rename), so a failed write
// leaves an existing file untouched; temporary files of that kind that an ended process left
// beside the target are removed first. A path that ends in a symlink, a folder or a FIFO is
// refused, so is writing in place (appending, or without replacing) to a file with other hard
// links, whose other names may lie outside the scope, and a mode beyond the permission bits
// (set-uid, set-gid, sticky). New files take the umask. Fails with "failed to write bytes to
// file at path: <path> with error: <reason>".
// Blocks on the disk: run it on a worker, never on the main thread.
context::Status writeFileBytes(const std::string& path, std::span<const std::uint8_t> bytes,
                               const WriteOptions& options);

}  // namespace shell
