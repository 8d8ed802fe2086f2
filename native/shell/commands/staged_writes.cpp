/*
 * Tracks files the page writes in pieces, each under a number handed out by begin and kept in a
 * map guarded by mutex_. begin reserves a slot under the lock, creates the StagedFile and writes
 * its first bytes outside the lock, then registers the file. append and commit both go through
 * onFile, which uses each entry's own mutex so that steps on one file run one at a time while
 * other files proceed. take only unlinks an entry; the shared_ptr held by a running step keeps it
 * alive, so discarding never waits.
 */
#include "shell/commands/staged_writes.h"

#include <functional>
#include <utility>

namespace shell {
namespace {

context::Error notBeingWritten(std::uint64_t number) {
  return {"no file numbered " + std::to_string(number) + " is being written"};
}

}  // namespace

context::Result<std::uint64_t> StagedWrites::begin(const std::string& path, std::span<const std::uint8_t> first) {
  {
    std::lock_guard lock(mutex_);
    // beginning_ counts begins still in progress between the two locked sections. With maxOpen_ 2,
    // one file open and one being begun, a third begin is refused.
    if (open_.size() + beginning_ >= maxOpen_)
      return context::Error{"too many files are being written at once (at most " + std::to_string(maxOpen_) + ")"};
    ++beginning_;
  }
  auto entry = std::make_shared<Entry>();
  auto file = StagedFile::begin(path);
  // A failure to create the file is folded into written, so both kinds of failure leave by the
  // same path.
  context::Status written = file ? file.value()->append(first) : context::Error{file.error()};
  if (written) entry->file = std::move(file).value();
  std::lock_guard lock(mutex_);
  // The reservation is released whether or not the file started; a failed start takes no number.
  --beginning_;
  if (!written) return context::Error{written.error()};
  const std::uint64_t number = nextNumber_++;
  open_.emplace(number, std::move(entry));
  return number;
}

context::Status StagedWrites::append(std::uint64_t number, std::span<const std::uint8_t> bytes) {
  return onFile(number, false, [bytes](StagedFile& file) { return file.append(bytes); });
}

context::Status StagedWrites::commit(std::uint64_t number) {
  return onFile(number, true, [](StagedFile& file) { return file.commit(); });
}

void StagedWrites::discard(std::uint64_t number) { take(number); }

void StagedWrites::discardAll() {
  std::map<std::uint64_t, std::shared_ptr<Entry>> discarded;  // removed once the lock is released
  std::lock_guard lock(mutex_);
  discarded.swap(open_);
}

std::shared_ptr<StagedWrites::Entry> StagedWrites::take(std::uint64_t number) {
  std::lock_guard lock(mutex_);
  auto found = open_.find(number);
  if (found == open_.end()) return nullptr;
  auto entry = std::move(found->second);
  open_.erase(found);
  return entry;
}

context::Status StagedWrites::onFile(std::uint64_t number, bool last,
                                     const std::function<context::Status(StagedFile&)>& step) {
  std::shared_ptr<Entry> entry;
  {
    std::lock_guard lock(mutex_);
    auto found = open_.find(number);
    if (found == open_.end()) return notBeingWritten(number);
    // The copied shared_ptr keeps the entry alive after the map lock is dropped, even if it is
    // discarded meanwhile.
    entry = found->second;
  }
  // This lock belongs to the entry, not the map, so a slow step blocks only later steps on this
  // same file.
  std::lock_guard writing(entry->writing);
  // Discarded while this step waited for the one before.
  {
    std::lock_guard lock(mutex_);
    auto found = open_.find(number);
    // Checked again under the map lock after waiting: the number must still map to the entry found
    // before.
    if (found == open_.end() || found->second != entry) return notBeingWritten(number);
  }
  context::Status done = step(*entry->file);
  // After a failed step or a commit the number is gone, and later calls with it get
  // notBeingWritten.
  if (!done || last) take(number);
  return done;
}

}  // namespace shell
