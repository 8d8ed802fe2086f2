#include "schema/sql_command_set.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <system_error>
#include <thread>

#include "schema/connection.h"
#include "schema/connection_pool.h"
#include "schema/cursor_table.h"
#include "schema/database_error.h"
#include "schema/database_url.h"
#include "schema/fair_shared_mutex.h"
#include "schema/migrator.h"
#include "schema/page_guard.h"
#include "schema/read_cursor.h"
#include "schema/statement_runner.h"

namespace sql {
namespace {

using Pool = std::shared_ptr<ConnectionPool>;

bool isInWalMode(sqlite3* db) {
  auto mode = selectRows(db, "PRAGMA journal_mode", nullptr);
  return mode.ok() && Json::parse(mode.value().json) == Json::parse(R"([{"journal_mode":"wal"}])");
}

// Creates a missing file for the user alone: SQLite would make it readable by all, and its WAL
// and shared-memory files take the database's mode. Where this fails, SQLite's own open tells why.
void createPrivateFile(const std::filesystem::path& path) {
  // Only a file made by this open gets the mode: whatever took the place since the look (a file,
  // a FIFO, a link, even one that points nowhere) makes it fail, and SQLite's open decides.
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  if (fd < 0) return;
  (void)!fchmod(fd, 0600);
  ::close(fd);
}

std::string notARegularFile(const std::string& path) { return "the database file " + path + " is not a regular file"; }

// A missing or empty file is made anew in WAL mode. An empty file is what a crash during
// creation leaves; opened as it is it would stay in rollback-journal mode and fail to migrate.
// Anything but a regular file in the database's place or in that of its write-ahead log or shared
// memory (a FIFO would block every open or fail every write, a device would be written to) is
// refused before SQLite opens any of them; what a link leads to counts, as SQLite follows it.
Result<std::monostate> createIfMissing(const std::filesystem::path& path, const PoolOptions& options) {
  struct stat found {};
  const bool exists = ::stat(path.c_str(), &found) == 0;
  const bool missing = !exists && errno == ENOENT;
  if (exists && !S_ISREG(found.st_mode)) return Result<std::monostate>::Error(notARegularFile(path.string()));
  for (const char* companion : {"-wal", "-shm"}) {
    const std::string place = path.string() + companion;
    struct stat other {};
    if (::stat(place.c_str(), &other) == 0 && !S_ISREG(other.st_mode)) {
      return Result<std::monostate>::Error(notARegularFile(place));
    }
  }
  if (exists) {
    if (found.st_size > 0) return Result<std::monostate>::Ok({});
  } else if (missing) {
    createPrivateFile(path);
  }
  // Our own connection: no page statement runs on it.
  auto created = Connection::open(
      path,
      {.createFile = true, .guardAgainstThePage = false, .busyTimeout = options.busyTimeout, .interrupted = nullptr});
  if (!created.ok()) return Result<std::monostate>::Error(created.error());
  std::string failure;
  created.value()->run([&](sqlite3* db) {
    // Another program creating the same file at this moment holds the lock that the switch needs,
    // and SQLite does not wait for it: try again within the busy timeout, and take a file that the
    // other program has made WAL meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + options.busyTimeout;
    for (;;) {
      auto wal = selectRows(db, "PRAGMA journal_mode=WAL", nullptr);
      const bool busy = !wal.ok() && (sqlite3_extended_errcode(db) & 0xff) == SQLITE_BUSY;
      if (wal.ok() || isInWalMode(db)) return;
      if (!busy || std::chrono::steady_clock::now() >= deadline) {
        failure = wal.error();
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  if (!failure.empty()) return Result<std::monostate>::Error(failure);
  return Result<std::monostate>::Ok({});
}

// Each index is its own transaction, so what was made stays made. The first failure ends the run:
// the cause (a lock, a read-only or damaged file) would fail the rest too, each after its own wait.
std::optional<std::string> createMissingIndexes(sqlite3* db, const std::vector<SupportingIndex>& indexes) {
  for (const SupportingIndex& index : indexes) {
    const std::string statement = "CREATE INDEX IF NOT EXISTS " + index.name + " ON " + index.definition;
    if (auto run = executeStatements(db, statement, nullptr); !run.ok()) return index.name + ": " + run.error();
  }
  return std::nullopt;
}

template <typename T>
Result<T> interruptedAnswer() {
  return Result<T>::Error(databaseError(SQLITE_INTERRUPT, "interrupted"));
}

}  // namespace

struct SqlCommandSet::State {
  explicit State(SqlCommandSetOptions o)
      : options(std::move(o)),
        cursors(options.maxCursors, options.cursorIdleTimeout, options.cursorCheckInterval, options.pool.clock) {}

  Result<std::monostate> migrate(std::string_view url, ConnectionPool& pool);
  void createIndexes(std::string_view url, ConnectionPool& pool);
  void install(std::string_view url, Pool pool);
  // REQUIRES: tableLock held, shared or not.
  Result<Lease> leaseLocked(std::string_view url);
  template <typename T = Json, typename Run>
  Result<T> onConnection(std::string_view url, Run run);

  const SqlCommandSetOptions options;
  // Raised once at exit: every statement of every pool stops.
  const std::shared_ptr<std::atomic<bool>> interrupted = std::make_shared<std::atomic<bool>>(false);

  // URL to installed pool: selects and executes read it for their whole run, loads write it.
  mutable FairSharedMutex tableLock;
  std::map<std::string, Pool, std::less<>> pools;

  // Held by a load from taking its URL's migration list until the migration has ended, so the
  // loads that follow wait for the schema.
  std::mutex migrationLock;
  std::map<std::string, std::vector<SchemaMigration>, std::less<>> pendingMigrations;
  // A migration that was refused or failed on its own terms answers every later load of its URL.
  std::map<std::string, std::string, std::less<>> failedMigrations;
  // Indexes still to be made, guarded by migrationLock too; the URLs already warned about.
  std::map<std::string, std::vector<SupportingIndex>, std::less<>> pendingIndexes;
  std::set<std::string, std::less<>> indexWarningsGiven;

  // After the pools: the cursors hold leases of theirs, and go first.
  CursorTable cursors;
};

Result<std::monostate> SqlCommandSet::State::migrate(std::string_view url, ConnectionPool& pool) {
  using R = Result<std::monostate>;
  std::lock_guard guard(migrationLock);
  if (auto failure = failedMigrations.find(url); failure != failedMigrations.end()) {
    return R::Error(failure->second);
  }
  auto pending = pendingMigrations.find(url);
  if (pending == pendingMigrations.end()) return R::Ok({});
  std::vector<SchemaMigration> registered = std::move(pending->second);
  pendingMigrations.erase(pending);
  std::vector<SchemaMigration> up;
  for (const auto& migration : registered) {
    if (migration.kind == MigrationKind::kUp) up.push_back(migration);
  }

  MigrationOutcome outcome;
  if (auto lease = pool.acquire(); !lease.ok()) {
    outcome = {MigrationOutcome::Kind::kPassing, "while executing migrations: " + lease.error()};
  } else {
    // The migrations' own statements set pragmas, which the page may not.
    lease.value().connection().run(
        [&](sqlite3* db) { withoutPageGuard(db, [&] { outcome = applyMigrations(db, up); }); });
  }
  switch (outcome.kind) {
    case MigrationOutcome::Kind::kDone:
      return R::Ok({});
    case MigrationOutcome::Kind::kFailed:
      // The file stays unmigrated, so it must not be opened as if it were.
      failedMigrations.emplace(url, outcome.error);
      break;
    case MigrationOutcome::Kind::kPassing:
      // A lock held elsewhere or an I/O error: the next load tries again.
      pendingMigrations.emplace(url, std::move(registered));
      break;
    case MigrationOutcome::Kind::kAppliedUntimed:
      break;  // applied: nothing to repeat
  }
  return R::Error(outcome.error);
}

void SqlCommandSet::State::createIndexes(std::string_view url, ConnectionPool& pool) {
  // Held throughout, so that loads arriving meanwhile find the indexes made rather than wait for
  // the same lock inside SQLite and fail.
  std::lock_guard guard(migrationLock);
  auto pending = pendingIndexes.find(url);
  if (pending == pendingIndexes.end()) return;
  std::optional<std::string> failure;
  if (auto lease = pool.acquire(); !lease.ok()) {
    failure = lease.error();
  } else {
    lease.value().connection().run(
        [&](sqlite3* db) { withoutPageGuard(db, [&] { failure = createMissingIndexes(db, pending->second); }); });
  }
  if (!failure) {
    pendingIndexes.erase(pending);
  } else if (indexWarningsGiven.emplace(url).second) {
    options.warn(std::string(url) + ": could not make the index " + *failure +
                 "; the database opens all the same, and its screens are slower until a later load makes it");
  }
}

void SqlCommandSet::State::install(std::string_view url, Pool pool) {
  Pool replaced;
  {
    // Waits for the selects and executes already running; later ones run on the new pool.
    std::unique_lock guard(tableLock);
    auto [slot, added] = pools.try_emplace(std::string(url), pool);
    if (!added) replaced = std::exchange(slot->second, std::move(pool));
  }
  if (replaced) replaced->close();
}

Result<Lease> SqlCommandSet::State::leaseLocked(std::string_view url) {
  auto pool = pools.find(url);
  if (pool == pools.end()) return Result<Lease>::Error("database " + std::string(url) + " not loaded");
  // The progress handler stops long statements only; short ones are turned away here, also one
  // that waited for a connection while the flag was raised.
  if (interrupted->load()) return interruptedAnswer<Lease>();
  auto lease = pool->second->acquire();
  if (lease.ok() && interrupted->load()) return interruptedAnswer<Lease>();
  return lease;
}

template <typename T, typename Run>
Result<T> SqlCommandSet::State::onConnection(std::string_view url, Run run) {
  std::shared_lock guard(tableLock);
  auto lease = leaseLocked(url);
  if (!lease.ok()) return Result<T>::Error(lease.error());
  std::optional<Result<T>> answer;
  lease.value().connection().run([&](sqlite3* db) { answer.emplace(run(db)); });
  return std::move(*answer);
}

void warnOnStandardError(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

Result<std::monostate> limitSqliteHeap(std::int64_t bytes) {
  // SQLite enforces the bound only while it counts its memory (SQLITE_DEFAULT_MEMSTATUS,
  // SQLITE_CONFIG_MEMSTATUS): an allocation of its own shows whether it does.
  const sqlite3_int64 before = sqlite3_memory_used();
  void* probe = sqlite3_malloc(4096);
  const bool counted = probe != nullptr && sqlite3_memory_used() > before;
  sqlite3_free(probe);
  if (!counted) return Result<std::monostate>::Error("SQLite does not count its memory here: it stays unbounded");
  sqlite3_hard_heap_limit64(bytes);
  // Setting the hard limit lowers the soft one to it, and lifting it does not raise that again.
  if (bytes == 0) sqlite3_soft_heap_limit64(0);
  return Result<std::monostate>::Ok({});
}

SqlCommandSet::SqlCommandSet(SqlCommandSetOptions options) : state_(std::make_unique<State>(std::move(options))) {}

SqlCommandSet::~SqlCommandSet() { closeAll(); }

void SqlCommandSet::registerMigrations(std::string url, std::vector<SchemaMigration> migrations) {
  std::lock_guard guard(state_->migrationLock);
  state_->pendingMigrations.insert_or_assign(std::move(url), std::move(migrations));
}

void SqlCommandSet::registerIndexes(std::string url, std::vector<SupportingIndex> indexes) {
  std::lock_guard guard(state_->migrationLock);
  state_->pendingIndexes.insert_or_assign(std::move(url), std::move(indexes));
}

Result<Json> SqlCommandSet::load(std::string_view url) {
  using R = Result<Json>;
  auto name = databaseFileName(url);
  if (!name.ok()) return R::Error(name.error());
  if (!state_->options.configDirectory) return R::Error("no configuration directory was given");
  auto directory = state_->options.configDirectory();
  if (!directory.ok()) return R::Error(directory.error());
  const std::filesystem::path path = directory.value() / name.value();
  if (auto created = createIfMissing(path, state_->options.pool); !created.ok()) {
    return R::Error(created.error());
  }
  auto pool = ConnectionPool::open(path, state_->options.pool, state_->interrupted);
  if (!pool.ok()) return R::Error(pool.error());
  if (auto migrated = state_->migrate(url, *pool.value()); !migrated.ok()) {
    pool.value()->close();
    return R::Error(migrated.error());
  }
  state_->createIndexes(url, *pool.value());
  state_->install(url, std::move(pool).value());
  return R::Ok(Json(std::string(url)));
}

Result<Answer> SqlCommandSet::select(std::string_view url, std::string_view query, const Json& values) {
  const AnswerBounds bounds{state_->options.maxAnswerBytes, state_->options.answerBudget};
  return state_->onConnection<Answer>(url, [&](sqlite3* db) { return selectRows(db, query, values, bounds); });
}

Result<Json> SqlCommandSet::execute(std::string_view url, std::string_view query, const Json& values) {
  return state_->onConnection(url, [&](sqlite3* db) { return executeStatements(db, query, values); });
}

Result<Json> SqlCommandSet::openCursor(std::string_view url, std::string_view query, const Json& values,
                                       std::size_t pageRows) {
  if (pageRows == 0) return Result<Json>::Error("a cursor's pages need one row or more");
  auto cursor = state_->cursors.open([&]() -> Result<std::shared_ptr<ReadCursor>> {
    // Held while the statement is prepared, as for a select: a load installing a pool waits.
    std::shared_lock guard(state_->tableLock);
    auto lease = state_->leaseLocked(url);
    if (!lease.ok()) return Result<std::shared_ptr<ReadCursor>>::Error(lease.error());
    const ReadCursor::Bounds bounds{pageRows, {state_->options.maxAnswerBytes, state_->options.answerBudget}};
    return ReadCursor::open(std::move(lease).value(), query, values, bounds);
  });
  if (!cursor.ok()) return Result<Json>::Error(cursor.error());
  return Result<Json>::Ok(cursor.value());
}

Result<Answer> SqlCommandSet::fetchRows(std::uint64_t cursor) {
  if (state_->interrupted->load()) return interruptedAnswer<Answer>();
  return state_->cursors.fetch(cursor);
}

Result<Json> SqlCommandSet::closeCursor(std::uint64_t cursor) {
  state_->cursors.close(cursor);
  return Result<Json>::Ok(nullptr);
}

void SqlCommandSet::closeCursors() { state_->cursors.closeAll(); }

Result<Json> SqlCommandSet::close(std::optional<std::string> url) {
  // A pool closes once its connections are back, and cursors hold theirs.
  closeCursors();
  std::vector<Pool> closing;
  {
    std::unique_lock guard(state_->tableLock);
    if (!url) {
      for (auto& [name, pool] : state_->pools) closing.push_back(std::move(pool));
      state_->pools.clear();
    } else if (auto pool = state_->pools.find(*url); pool != state_->pools.end()) {
      closing.push_back(std::move(pool->second));
      state_->pools.erase(pool);
    } else {
      return Result<Json>::Error("database " + *url + " not loaded");
    }
  }
  for (auto& pool : closing) pool->close();
  return Result<Json>::Ok(true);
}

void SqlCommandSet::interruptAll() { state_->interrupted->store(true); }

void SqlCommandSet::closeAll() { close(std::nullopt); }

Result<PoolStatistics> SqlCommandSet::statistics(std::string_view url) const {
  std::shared_lock guard(state_->tableLock);
  auto pool = state_->pools.find(url);
  if (pool == state_->pools.end()) {
    return Result<PoolStatistics>::Error("database " + std::string(url) + " not loaded");
  }
  return Result<PoolStatistics>::Ok(pool->second->statistics());
}

}  // namespace sql
