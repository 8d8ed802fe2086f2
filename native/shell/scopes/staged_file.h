#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "context/result.h"
#include "shell/scopes/descriptor.h"

namespace shell {

// A file written under a temporary name in its target's folder and renamed over the target only
// once it is whole: until then the target keeps what it held, and a process that ends on the way,
// kill -9 included, leaves at most the temporary file, which a later write into that folder
// removes (removeStaleTemporaryFiles). The folder is held open from the start, so the file lands
// in the folder that was checked even if its path is changed meanwhile. One thread at a time;
// blocks on the disk.
class StagedFile {
 public:
  // Starts the file for `path`, an answer of PathScope::admit: refuses a target that is no
  // regular file or that a plain write could not open, and removes the stale temporary files
  // beside it. `mode` gives a new file's permission bits (default 0666 less the umask); without it
  // the file keeps those (and, where allowed, the owner) of the file it replaces.
  static context::Result<std::unique_ptr<StagedFile>> begin(const std::string& path,
                                                            std::optional<std::uint32_t> mode = std::nullopt);

  // Removes the temporary file unless commit() has put it in place.
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  context::Status append(std::span<const std::uint8_t> bytes);

  // Flushes the file, renames it over the target and flushes the folder, so that the rename
  // survives a power cut. Once; nothing may be appended after it.
  context::Status commit();

 private:
  StagedFile(std::string path, int folder, std::string temporaryName, int fd);

  const std::string path_;
  const int folder_;
  const std::string temporaryName_;  // in folder_
  Descriptor fd_;
  bool committed_ = false;
};

// Removes the temporary files of StagedFile that ended processes left in the folder of `path`
// more than a quarter of an hour ago, whatever their target.
void removeStaleTemporaryFiles(const std::string& path);

}  // namespace shell
