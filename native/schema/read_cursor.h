#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include "schema/connection_pool.h"
#include "schema/sql_command_set.h"
#include "schema/statement_runner.h"

struct sqlite3_stmt;

namespace sql {

// One page statement that reads, stepped a page of rows at a time on a pooled connection held for
// it alone. A statement reads one snapshot from its first step until it is finalized, so its rows
// are the database as it was at that moment, whatever other connections commit meanwhile; since
// it only reads, it never takes the write lock. The connection keeps the page's guard.
//
// Once a page that does not end the rows is handed over, the next is read on a thread of its own
// while the page uses this one. That thread holds the cursor until the page is read, so a cursor
// let go meanwhile is finalized there, and letting it go never waits for a read. At most one
// page is held ahead, within the same bounds as every answer. Not thread-safe: one fetch at a
// time (CursorTable sees to it).
class ReadCursor : public std::enable_shared_from_this<ReadCursor> {
 public:
  struct Bounds {
    std::size_t pageRows;  // rows of a page, one or more
    AnswerBounds answer;   // of every page's answer, as of a select's
  };

  // Prepares `query`, which must be one statement that yields rows and changes nothing, on the
  // leased connection and binds `values` (a JSON array, one value per placeholder).
  static Result<std::shared_ptr<ReadCursor>> open(Lease lease, std::string_view query, const Json& values,
                                                  Bounds bounds);

  // Finalizes the statement on its connection's thread (ending its read) and gives the
  // connection back to its pool.
  ~ReadCursor();
  ReadCursor(const ReadCursor&) = delete;
  ReadCursor& operator=(const ReadCursor&) = delete;

  struct Page {
    // The JSON text {"rows":[[...],...],"columns":[...]}: each row the array of its values, decoded
    // as a select's, in the order of the column names.
    Answer rows;
    bool ended = false;  // the statement has no rows left
  };

  // The next page of up to pageRows rows: the one read ahead (waited for while it is being read),
  // or one read now. Fails, with the texts of a select, once the answer would pass maxBytes or the
  // budget, or when SQLite does; the cursor is of no further use then.
  Result<Page> fetch();

 private:
  ReadCursor(Lease lease, std::unique_ptr<const Json> values, sqlite3_stmt* statement, Bounds bounds)
      : lease_(std::move(lease)), values_(std::move(values)), statement_(statement), bounds_(std::move(bounds)) {}

  Result<Page> readPage();
  void readAhead();

  Lease lease_;
  std::unique_ptr<const Json> values_;  // the bound texts, which SQLite reads in place
  sqlite3_stmt* statement_;             // owned; used on the connection's thread only
  const Bounds bounds_;

  // The page read ahead; apart from the cursor, so that its thread can tell of the page after it
  // has let go of the cursor.
  struct Ahead {
    std::mutex mutex;
    std::condition_variable read;
    bool reading = false;
    std::optional<Result<Page>> page;
  };
  const std::shared_ptr<Ahead> ahead_ = std::make_shared<Ahead>();
};

}  // namespace sql
