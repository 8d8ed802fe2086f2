#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "context/result.h"
#include "shell/scopes/staged_file.h"

namespace shell {

// The files that the page writes in pieces, by number: each a StagedFile, so its target changes
// only when it is committed whole. At most `maxOpen` at once; a file goes (its temporary file
// removed unless committed) once committed or discarded, when a piece of it fails, and when
// discardAll() is called (the page that began it has gone). Thread-safe: the pieces of one file
// are written one at a time, of different files side by side; blocks on the disk.
class StagedWrites {
 public:
  explicit StagedWrites(std::size_t maxOpen) : maxOpen_(maxOpen) {}

  // Begins the file for `path` (an answer of PathScope::admit) with its first bytes; answers its number.
  context::Result<std::uint64_t> begin(const std::string& path, std::span<const std::uint8_t> first);
  context::Status append(std::uint64_t number, std::span<const std::uint8_t> bytes);
  context::Status commit(std::uint64_t number);
  // A number of no file being written is no error: a failure may have discarded it already.
  void discard(std::uint64_t number);
  // Never waits for a piece being written: that file goes once the piece is done.
  void discardAll();

 private:
  struct Entry {
    std::mutex writing;
    std::unique_ptr<StagedFile> file;
  };

  // Runs `step` on the file `number`, one step at a time; a failure, and a commit, end the file.
  context::Status onFile(std::uint64_t number, bool last, const std::function<context::Status(StagedFile&)>& step);
  std::shared_ptr<Entry> take(std::uint64_t number);

  const std::size_t maxOpen_;
  std::mutex mutex_;
  std::map<std::uint64_t, std::shared_ptr<Entry>> open_;
  std::size_t beginning_ = 0;  // files being begun, which count against maxOpen_ too
  std::uint64_t nextNumber_ = 1;
};

}  // namespace shell
