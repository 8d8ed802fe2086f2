// SQLite's default file system, with a way for a test to stop the program inside a write at a
// moment it chooses, until it kills the program: the cut that a kill by timing finds only by luck.
//
// SQLite writes each frame of a write-ahead log as a 24-byte header, then the page. The header of
// the frame that commits a transaction holds the database's size in pages after the commit (bytes
// 4 to 7), every other header 0 there. The log's own 32-byte header and the pages are told apart
// from frame headers by their sizes. A commit may rewrite the headers of frames it wrote earlier
// (their checksums), so it is whole only when SQLite syncs the log, which it does at every commit
// in its default synchronous mode (FULL), the program's.

#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>

#include "shell/testing/test_hooks.h"

namespace shell::testing {
namespace {

constexpr int kFrameHeaderBytes = 24;

struct Hold {
  enum class At { kFrame, kCommit, kCommitted };
  At at = At::kFrame;
  long frame = 0;  // for kFrame: the frame to stop before, counted from 1
  std::string text;
};

// What the test asked for, as "frame <n>", "commit" or "committed".
bool parseHold(const std::string& text, Hold& hold) {
  hold.text = text;
  if (text == "commit") {
    hold.at = Hold::At::kCommit;
  } else if (text == "committed") {
    hold.at = Hold::At::kCommitted;
  } else if (std::sscanf(text.c_str(), "frame %ld", &hold.frame) == 1 && hold.frame > 0) {
    hold.at = Hold::At::kFrame;
  } else {
    return false;
  }
  return true;
}

struct State {
  sqlite3_vfs* base = nullptr;
  sqlite3_vfs vfs{};
  std::string requestFile;
  std::mutex mutex;
  bool armed = false;
  Hold hold;
  long frames = 0;             // frame headers written since the request was taken
  bool commitWritten = false;  // the committing frame's header is in the log
};

State& state() {
  static State instance;
  return instance;
}

// The file a WAL is opened as: ours in front, SQLite's own behind it.
struct HeldFile {
  sqlite3_file file;
  sqlite3_file* real;
};

sqlite3_file* realOf(sqlite3_file* file) { return reinterpret_cast<HeldFile*>(file)->real; }

// Tells the test, through a file that is whole or absent, and stays: only a kill ends the program.
[[noreturn]] void stopHere(const State& s) {
  const std::string report = s.requestFile + ".held";
  {
    std::ofstream out(report + ".part", std::ios::trunc);
    out << "held " << s.hold.text << " at frame " << s.frames << "\n";
  }
  std::rename((report + ".part").c_str(), report.c_str());
  for (;;) pause();
}

// Takes a request once, at the first frame written after it appeared.
void takeRequest(State& s) {
  std::ifstream in(s.requestFile);
  std::string line;
  if (!in || !std::getline(in, line)) return;
  in.close();
  ::unlink(s.requestFile.c_str());
  if (!parseHold(line, s.hold)) {
    std::fprintf(stderr, "unknown write hold \"%s\"\n", line.c_str());
    return;
  }
  s.armed = true;
  s.frames = 0;
  s.commitWritten = false;
}

bool committingHeader(const void* data) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  return (bytes[4] | bytes[5] | bytes[6] | bytes[7]) != 0;
}

int heldWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  State& s = state();
  {
    std::lock_guard guard(s.mutex);
    if (amount == kFrameHeaderBytes) {
      if (!s.armed) takeRequest(s);
      if (s.armed && !s.commitWritten) {
        ++s.frames;
        const bool commits = committingHeader(data);
        if ((s.hold.at == Hold::At::kFrame && s.frames == s.hold.frame) ||
            (s.hold.at == Hold::At::kCommit && commits)) {
          stopHere(s);
        }
        s.commitWritten = commits;
      }
    }
  }
  return realOf(file)->pMethods->xWrite(realOf(file), data, amount, offset);
}

int heldSync(sqlite3_file* file, int flags) {
  const int rc = realOf(file)->pMethods->xSync(realOf(file), flags);
  State& s = state();
  std::lock_guard guard(s.mutex);
  if (s.armed && s.commitWritten) {
    if (rc == SQLITE_OK && s.hold.at == Hold::At::kCommitted) stopHere(s);
    // A request that this transaction never reached is not carried into the next one.
    s.armed = false;
  }
  return rc;
}

int heldClose(sqlite3_file* file) { return realOf(file)->pMethods->xClose(realOf(file)); }
int heldRead(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
  return realOf(file)->pMethods->xRead(realOf(file), data, amount, offset);
}
int heldTruncate(sqlite3_file* file, sqlite3_int64 size) {
  return realOf(file)->pMethods->xTruncate(realOf(file), size);
}
int heldFileSize(sqlite3_file* file, sqlite3_int64* size) {
  return realOf(file)->pMethods->xFileSize(realOf(file), size);
}
int heldLock(sqlite3_file* file, int level) { return realOf(file)->pMethods->xLock(realOf(file), level); }
int heldUnlock(sqlite3_file* file, int level) { return realOf(file)->pMethods->xUnlock(realOf(file), level); }
int heldCheckReservedLock(sqlite3_file* file, int* out) {
  return realOf(file)->pMethods->xCheckReservedLock(realOf(file), out);
}
int heldFileControl(sqlite3_file* file, int op, void* arg) {
  return realOf(file)->pMethods->xFileControl(realOf(file), op, arg);
}
int heldSectorSize(sqlite3_file* file) { return realOf(file)->pMethods->xSectorSize(realOf(file)); }
int heldDeviceCharacteristics(sqlite3_file* file) {
  return realOf(file)->pMethods->xDeviceCharacteristics(realOf(file));
}

// A log is read and written as a plain file: no shared memory or memory mapping of its own.
const sqlite3_io_methods kHeldMethods = {
    .iVersion = 1,
    .xClose = heldClose,
    .xRead = heldRead,
    .xWrite = heldWrite,
    .xTruncate = heldTruncate,
    .xSync = heldSync,
    .xFileSize = heldFileSize,
    .xLock = heldLock,
    .xUnlock = heldUnlock,
    .xCheckReservedLock = heldCheckReservedLock,
    .xFileControl = heldFileControl,
    .xSectorSize = heldSectorSize,
    .xDeviceCharacteristics = heldDeviceCharacteristics,
    .xShmMap = nullptr,
    .xShmLock = nullptr,
    .xShmBarrier = nullptr,
    .xShmUnmap = nullptr,
    .xFetch = nullptr,
    .xUnfetch = nullptr,
};

int heldOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  sqlite3_vfs* base = state().base;
  // Every other file is SQLite's own, in the same place.
  if ((flags & SQLITE_OPEN_WAL) == 0) return base->xOpen(base, name, file, flags, outFlags);
  auto* held = reinterpret_cast<HeldFile*>(file);
  held->file.pMethods = nullptr;
  held->real = reinterpret_cast<sqlite3_file*>(held + 1);
  const int rc = base->xOpen(base, name, held->real, flags, outFlags);
  if (rc == SQLITE_OK) held->file.pMethods = &kHeldMethods;
  return rc;
}

}  // namespace

void holdWalWrites(std::string requestFile) {
  State& s = state();
  s.requestFile = std::move(requestFile);
  s.base = sqlite3_vfs_find(nullptr);
  s.vfs = *s.base;
  s.vfs.zName = "quorvex-held-wal-writes";
  s.vfs.szOsFile = static_cast<int>(sizeof(HeldFile)) + s.base->szOsFile;
  s.vfs.xOpen = heldOpen;
  sqlite3_vfs_register(&s.vfs, 1);
}

}  // namespace shell::testing
