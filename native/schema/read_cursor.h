#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>

#include "schema/connection_pool.h"
#include "schema/sql_command_set.h"

struct sqlite3_stmt;

namespace sql {

// One page statement that reads, stepped a page of rows at a time on a pooled connection held for
// it alone. A statement reads one snapshot from its first step until it is finalized, so its rows
// are the database as it was at that moment, whatever other connections commit meanwhile; since
// it only reads, it never takes the write lock. The connection keeps the page's guard.
// Not thread-safe: one call at a time (CursorTable sees to it).
class ReadCursor {
 public:
  // Prepares `query`, which must be one statement that yields rows and changes nothing, on the
  // leased connection and binds `values` (a JSON array, one value per placeholder).
  static Result<std::unique_ptr<ReadCursor>> open(Lease lease, std::string_view query, const Json& values);

  // Finalizes the statement on its connection's thread (ending its read) and gives the
  // connection back to its pool. Blocks while a call runs on the connection.
  ~ReadCursor();
  ReadCursor(const ReadCursor&) = delete;
  ReadCursor& operator=(const ReadCursor&) = delete;

  struct Page {
    // The JSON text {"rows":[[...],...],"columns":[...]}: each row the array of its values, decoded
    // as a select's, in the order of the column names.
    Answer rows;
    bool ended = false;  // the statement has no rows left
  };

  // Steps up to `rows` rows. Fails, with the texts of a select, once the answer would pass
  // `maxBytes` or the budget, or when SQLite does; the cursor is of no further use then.
  Result<Page> fetch(std::size_t rows, std::size_t maxBytes, const AnswerBudget& budget);

 private:
  ReadCursor(Lease lease, std::unique_ptr<const Json> values, sqlite3_stmt* statement)
      : lease_(std::move(lease)), values_(std::move(values)), statement_(statement) {}

  Lease lease_;
  std::unique_ptr<const Json> values_;  // the bound texts, which SQLite reads in place
  sqlite3_stmt* statement_;             // owned; used on the connection's thread only
};

}  // namespace sql
