#pragma once

// The SQL command set: opens SQLite databases in the per-user configuration directory, applies
// their registered migrations and runs the page's queries on pooled connections.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "context/result.h"
#include "schema/answer_budget.h"

namespace sql {

// Answers keep the order of a row's columns, so they are ordered JSON. Arguments may be either
// flavour: nlohmann converts one into the other.
using Json = nlohmann::ordered_json;

enum class MigrationKind { kUp, kDown };

struct SchemaMigration {
  std::int64_t version;
  std::string description;
  std::string sql;  // run as one script; its exact bytes are checksummed into the file
  MigrationKind kind;
};

// An index that the page's statements need beyond the migrations' schema. It is made when a load
// finds it missing and is recorded nowhere, so the file keeps the schema of its migrations and
// stays readable by a program that knows only those.
struct SupportingIndex {
  std::string name;        // an SQL name of our own, never outside input
  std::string definition;  // "table(columns)", as CREATE INDEX takes it
};

// The command set's answers: a value, or the error text exactly as the page sees it.
using context::Result;

// Settings of every pool a load opens. Tests shorten the waits and move the clock.
struct PoolOptions {
  std::size_t maxConnections = 10;
  std::chrono::milliseconds acquireTimeout{30000};  // longest wait for a free connection
  std::chrono::seconds idleTimeout{600};            // an idle connection is closed after this
  std::chrono::seconds maxLifetime{1800};           // a connection is retired after this
  std::chrono::milliseconds busyTimeout{5000};      // wait for a lock held by another connection
  // A write-ahead log left larger than this (bytes) by a request is checkpointed and truncated
  // beside the requests, as far as readers and writers allow without waiting for them; 0: never.
  std::int64_t walBound = std::int64_t{64} << 20;
  // How often a pool looks for idle or aged connections to close between requests.
  std::chrono::milliseconds maintenanceInterval{60000};
  // The clock that ages connections; tests move it by hand.
  std::function<std::chrono::steady_clock::time_point()> clock = std::chrono::steady_clock::now;
};

// The longest JSON text a select may answer (whole MiB). Every byte of a BLOB becomes up to four
// characters of the answer: a bound keeps one request from taking all memory.
inline constexpr std::size_t kMaxAnswerBytes = std::size_t{256} << 20;

// Writes a line to standard error.
void warnOnStandardError(const std::string& text);

// What the answers being built at the same time may hold together (whole MiB), from their first
// row until the page has them: many large reads at once must not take all memory either.
inline constexpr std::size_t kAnswerBudgetBytes = std::size_t{512} << 20;

// The most memory SQLite may hold in the whole process (whole MiB): its own working memory, which
// the answer budget does not see (a statement's strings and blobs, its sorts, the page caches).
// Sorts and temporary tables spill to files long before it, and the book's work needs a few MiB
// per connection; a statement needing more fails with SQLite's "out of memory", and its connection
// stays usable. With the answer budget and WebKit's copies of an answer, the program stays within
// about 2 GiB however many large reads come at once.
inline constexpr std::int64_t kSqliteHeapLimitBytes = std::int64_t{256} << 20;

// Sets that bound (0: none) for every SQLite connection of the process, the product's start-up
// once. Fails, setting nothing, where this SQLite does not count its memory: no bound would hold.
Result<std::monostate> limitSqliteHeap(std::int64_t bytes);

// A select's answer: the JSON text of its rows, and the share of the answer budget that the text
// holds until the answer is dropped.
struct Answer {
  std::string json;
  AnswerBudget::Share held;
};

struct SqlCommandSetOptions {
  // Determines and creates the per-user configuration directory; called by every load.
  std::function<Result<std::filesystem::path>()> configDirectory;
  PoolOptions pool;
  // Tests lower both.
  std::size_t maxAnswerBytes = kMaxAnswerBytes;
  AnswerBudget answerBudget{kAnswerBudgetBytes};  // shared by every answer of the command set
  // Told what went wrong where the command goes on all the same; tests listen.
  std::function<void(const std::string&)> warn = warnOnStandardError;
  // Each open cursor holds a connection: a few at once, none left waiting for a fetch for long.
  std::size_t maxCursors = 2;
  std::chrono::milliseconds cursorIdleTimeout{60000};
  std::chrono::milliseconds cursorCheckInterval{1000};  // how often idle cursors are looked for
};

// Counts of one URL's installed pool, for diagnostics and tests.
struct PoolStatistics {
  std::size_t open = 0;         // connections open now, idle or in use
  std::size_t idle = 0;         // open and waiting in the pool
  std::size_t waiting = 0;      // requests queued for a connection
  std::size_t peakOpen = 0;     // most connections ever open at once
  std::size_t checkpoints = 0;  // times a write-ahead log past its bound was checkpointed
};

class SqlCommandSet {
 public:
  // Thread-safe. Every call below blocks its caller until SQLite has answered, so none may run on
  // the GTK main thread.
  explicit SqlCommandSet(SqlCommandSetOptions options);
  ~SqlCommandSet();  // closes every pool
  SqlCommandSet(const SqlCommandSet&) = delete;
  SqlCommandSet& operator=(const SqlCommandSet&) = delete;

  // Stores the list for `url`, replacing an earlier one. The first load of `url` takes it.
  void registerMigrations(std::string url, std::vector<SchemaMigration> migrations);

  // Stores the indexes for `url`, replacing an earlier list. Loads of `url` create the missing ones
  // after the migration until all exist.
  void registerIndexes(std::string url, std::vector<SupportingIndex> indexes);

  // "plugin:sql|load": creates or opens the file, migrates it once per process, creates the
  // registered indexes it lacks and installs a new pool for `url`. Answers the URL unchanged. An
  // index that cannot be made (a lock held elsewhere for longer than the busy timeout, a read-only
  // or damaged file) fails no load: the first such failure of `url` is warned about, later loads
  // try again.
  Result<Json> load(std::string_view url);

  // "plugin:sql|select": binds `values` (a JSON array) to the "?" placeholders and answers an
  // array of row objects as JSON text, or "the answer is larger than <n> MiB" past maxAnswerBytes,
  // or refuses once the answers being built at the same time would pass answerBudget.
  Result<Answer> select(std::string_view url, std::string_view query, const Json& values);

  // "plugin:sql|execute": as select, answering [rows affected, last inserted row id].
  Result<Json> execute(std::string_view url, std::string_view query, const Json& values);

  // "plugin:sql|open_cursor": prepares `query`, one statement that reads rows, on a pooled
  // connection held for the cursor alone, binds `values` as select does and answers the cursor's
  // number; its pages are of `pageRows` rows (one or more). The rows that fetchRows() then answers
  // are the database as it was at the first fetch, whatever is written meanwhile. Refuses a
  // statement that writes or yields no rows (BEGIN among them), a text of more than one
  // statement, and more than maxCursors open cursors.
  Result<Json> openCursor(std::string_view url, std::string_view query, const Json& values, std::size_t pageRows);

  // "plugin:sql|fetch_rows": the cursor's next page, {"rows":[[...],...],"columns":[...]}, each row
  // the array of its values decoded as select decodes them, within the same bounds; the page
  // after it is read meanwhile. Fewer rows than a page means the rows have ended, and the cursor
  // is closed; so is a cursor whose fetch fails, and one that no fetch has reached for
  // cursorIdleTimeout.
  Result<Answer> fetchRows(std::uint64_t cursor);

  // "plugin:sql|close_cursor": closes the cursor, once a fetch running on it has ended, and gives
  // its connection back. Answers null, also for a cursor that is no longer open.
  Result<Json> closeCursor(std::uint64_t cursor);

  // Closes every cursor: the page that opened them has gone. Does not wait for a running fetch.
  void closeCursors();

  // "plugin:sql|close": closes every cursor, then the pool of `url`, or every pool when absent.
  // Answers true. Exists for completeness; the page is not allowed to call it.
  Result<Json> close(std::optional<std::string> url);

  // Stops the statements running on every pool, and fails every later one, with SQLite's
  // "interrupted" (code 9), so that the application's exit never waits for an endless query. A
  // statement waiting for another connection's lock gives up at once ("database is locked").
  // Irreversible. Does not block.
  void interruptAll();

  // Blocks until every pool is closed (the application's exit).
  void closeAll();

  Result<PoolStatistics> statistics(std::string_view url) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// $XDG_CONFIG_HOME/<identifier>/ (when XDG_CONFIG_HOME is absolute), else ~/.config/<identifier>/.
// Only determines the path: nothing is created.
Result<std::filesystem::path> locateUserConfigDirectory(std::string_view identifier);

// The directory above, created with its parents.
Result<std::filesystem::path> userConfigDirectory(std::string_view identifier);

}  // namespace sql
