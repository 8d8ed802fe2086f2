/*
 * Exercises the migration that the product's command set runs on load, against real files under a
 * temporary home: first and repeated starts, refusal of tampered bookkeeping, failures that pass
 * and allow a retry, adoption of a schema without bookkeeping, rollback of a failing entry,
 * concurrent loads and refused URLs. RawDatabase reads or edits the file directly wherever the
 * command set would refuse it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <fstream>
#include <thread>
#include <vector>

#include "schema/checksum.h"
#include "schema/initial_schema.h"
#include "schema/test_support.h"

namespace sql::testing {
namespace {

class Migration : public ::testing::Test {
 protected:
  // The configuration directory does not exist before the first load.
  std::filesystem::path configDirectory() const { return home_.path() / "config" / "za.co.quorvex.app"; }
  std::filesystem::path databaseFile() const { return configDirectory() / "brellin.db"; }

  // A fresh command set, as one start of the program sees it.
  std::unique_ptr<SqlCommandSet> start() { return productCommandSet(configDirectory()); }

  // Runs a query with an empty parameter array through an already loaded command set and returns
  // its answer.
  static Json rows(SqlCommandSet& commands, const std::string& query) {
    return answerOf(commands.select(kUrl, query, Json::array()));
  }

  // The command set is a temporary, destroyed at the end of this statement, so it is gone before
  // the raw edits and the next start.
  void startOnce() { ASSERT_TRUE(start()->load(kUrl).ok()); }

  TemporaryDirectory home_;
};

TEST_F(Migration, FirstStartCreatesTheDirectoryAndAWalFileAndRecordsVersion1) {
  auto commands = start();
  EXPECT_EQ(answerOf(commands->load(kUrl)), kUrl);

  EXPECT_TRUE(std::filesystem::is_regular_file(databaseFile()));
  EXPECT_EQ(rows(*commands, "PRAGMA journal_mode")[0]["journal_mode"], "wal");
  // stamp 19 is the length of CURRENT_TIMESTAMP's 'YYYY-MM-DD HH:MM:SS', checksum is the embedded
  // schema text's SHA-384 in lowercase hex, and timed only asks that some non-negative execution
  // time was stored.
  const Json expected = {{"version", 1}, {"description", "initial_schema"},
                         {"success", 1}, {"checksum", toHex(sha384(schema::initialSchemaText()))},
                         {"timed", 1},   {"stamp", 19}};
  EXPECT_EQ(rows(*commands,
                 "SELECT version, description, success, lower(hex(checksum)) AS checksum, "
                 "execution_time >= 0 AS timed, length(installed_on) AS stamp FROM schema_migrations"),
            Json::array({expected}));
}

TEST_F(Migration, SecondStartRunsNoStatementOfTheSchema) {
  std::string installedOn;
  {
    auto first = start();
    ASSERT_TRUE(first->load(kUrl).ok());
    installedOn =
        rows(*first, "SELECT installed_on || '/' || execution_time AS stamp FROM schema_migrations")[0]["stamp"];
    // A seed row that a rerun of the schema's "INSERT OR IGNORE" would bring back.
    ASSERT_TRUE(first->execute(kUrl, "DELETE FROM categories WHERE id = 'cat-exp-14'", Json::array()).ok());
  }
  auto second = start();
  ASSERT_TRUE(second->load(kUrl).ok());
  // 18 is the 19 seed categories less the deleted one, so the schema's statements did not run
  // again.
  EXPECT_EQ(rows(*second, "SELECT COUNT(*) AS n FROM categories")[0]["n"], 18);
  EXPECT_EQ(rows(*second, "SELECT installed_on || '/' || execution_time AS stamp FROM schema_migrations")[0]["stamp"],
            installedOn);
  EXPECT_EQ(rows(*second, "SELECT COUNT(*) AS n FROM schema_migrations")[0]["n"], 1);
}

// A file whose bookkeeping was tampered with, and the refusal its first load answers. A refused
// migration answers every later load in the same process too, and no pool gets installed.
struct RefusalCase {
  std::string name;
  std::string tamper;
  std::string error;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class Refusal : public Migration, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, IsAnsweredByEveryLoadOfTheProcess) {
  startOnce();
  // Tampers with the file directly, after the first start's command set is gone.
  RawDatabase(databaseFile()).exec(GetParam().tamper);
  auto commands = start();
  EXPECT_EQ(errorOf(commands->load(kUrl)), GetParam().error);
  EXPECT_EQ(errorOf(commands->load(kUrl)), GetParam().error);
  EXPECT_EQ(errorOf(commands->select(kUrl, "SELECT 1", Json::array())), "database sqlite:brellin.db not loaded");
}

// zeroblob(48) writes a checksum of a SHA-384 digest's size that differs from the schema's; in the
// last case version 0 is also unknown to the list, yet the unfinished check runs first and names
// the lowest unfinished row.
INSTANTIATE_TEST_SUITE_P(
    Bookkeeping, Refusal,
    ::testing::Values(
        RefusalCase{"ModifiedChecksum", "UPDATE schema_migrations SET checksum = zeroblob(48)",
                    "migration 1 was previously applied but has been modified"},
        RefusalCase{"UnknownVersion",
                    "INSERT INTO schema_migrations (version, description, success, checksum, execution_time) "
                    "VALUES (2, 'later', TRUE, zeroblob(48), 5)",
                    "migration 2 was previously applied but is missing in the resolved migrations"},
        RefusalCase{"PartiallyApplied", "UPDATE schema_migrations SET success = FALSE",
                    "migration 1 is partially applied; fix and remove row from `schema_migrations` table"},
        RefusalCase{"LowestUnfinishedIsNamed",
                    "UPDATE schema_migrations SET success = FALSE; "
                    "INSERT INTO schema_migrations (version, description, success, checksum, execution_time) "
                    "VALUES (0, 'earlier', FALSE, zeroblob(48), -1)",
                    "migration 0 is partially applied; fix and remove row from `schema_migrations` table"}),
    [](const auto& info) { return info.param.name; });

// Another program holding the file's write lock is not the migration's fault: the next load tries
// again and migrates.
TEST_F(Migration, LockHeldElsewhereIsNotRememberedAsAFailedMigration) {
  std::filesystem::create_directories(configDirectory());
  RawDatabase holder(databaseFile());
  holder.exec("PRAGMA journal_mode=WAL");
  // BEGIN IMMEDIATE takes the file's write lock and holds it until the ROLLBACK below, so the
  // migration's first write meets SQLITE_BUSY, code 5.
  holder.exec("BEGIN IMMEDIATE");
  // A 20 ms busy timeout makes the load give up quickly instead of waiting out the held lock.
  auto commands = productCommandSet(configDirectory(), {.busyTimeout = std::chrono::milliseconds(20)});
  EXPECT_EQ(errorOf(commands->load(kUrl)),
            "while executing migrations: error returned from database: (code: 5) database is locked");
  holder.exec("ROLLBACK");
  // The busy failure was not remembered, so this load migrates and seeds all 19 categories.
  EXPECT_EQ(answerOf(commands->load(kUrl)), kUrl);
  EXPECT_EQ(rows(*commands, "SELECT COUNT(*) AS n FROM categories")[0]["n"], 19);
  EXPECT_EQ(rows(*commands, "SELECT version FROM schema_migrations"), Json::parse(R"([{"version": 1}])"));
}

// Nor is a failing disk: the file-size limit refuses the migration's writes to the WAL file (the
// shared-memory file's 32 KiB still fit), the way a failing disk would.
TEST_F(Migration, IoErrorIsNotRememberedAsAFailedMigration) {
  std::filesystem::create_directories(configDirectory());
  RawDatabase(databaseFile()).exec("PRAGMA journal_mode=WAL");
  auto commands = start();
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  // Ignoring SIGXFSZ turns a write past the limit into a failed write instead of ending the
  // process.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  // A soft limit of 32768 bytes on every file the process writes; the hard limit stays as saved.
  const struct rlimit small = {32768, saved.rlim_max};
  setrlimit(RLIMIT_FSIZE, &small);
  const std::string error = errorOf(commands->load(kUrl));
  // Lifted right after the failing load, since the retry below must write the whole schema.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(error, "while executing migrations: error returned from database: (code: 778) disk I/O error");
  // An I/O error is a passing failure, so this load migrates afresh.
  EXPECT_EQ(answerOf(commands->load(kUrl)), kUrl);
  EXPECT_EQ(rows(*commands, "SELECT COUNT(*) AS n FROM categories")[0]["n"], 19);
  EXPECT_EQ(rows(*commands, "SELECT version FROM schema_migrations"), Json::parse(R"([{"version": 1}])"));
}

TEST_F(Migration, SchemaWithoutBookkeepingIsAdoptedUnchanged) {
  startOnce();
  {
    RawDatabase raw(databaseFile());
    // Without the bookkeeping table the file records no migration, so the next start runs version
    // 1 over the tables already there.
    raw.exec("DROP TABLE schema_migrations");
    raw.exec("UPDATE business_profile SET name = 'Ubuntu Traders', invoice_next_number = 9");
    raw.exec("DELETE FROM categories WHERE id = 'cat-inc-05'");
  }
  auto commands = start();
  ASSERT_TRUE(commands->load(kUrl).ok());
  EXPECT_EQ(rows(*commands, "SELECT name, invoice_next_number FROM business_profile"),
            Json::parse(R"([{"name": "Ubuntu Traders", "invoice_next_number": 9}])"));
  // Seed rows are inserted again where missing; the rest stays as it was.
  EXPECT_EQ(rows(*commands, "SELECT COUNT(*) AS n FROM categories")[0]["n"], 19);
  EXPECT_EQ(rows(*commands, "SELECT version, success FROM schema_migrations"),
            Json::parse(R"([{"version": 1, "success": 1}])"));
}

TEST_F(Migration, RollbackJournalFileFailsAndKeepsOnlyTheEmptyBookkeeping) {
  std::filesystem::create_directories(configDirectory());
  // A file in rollback-journal mode with a table of its own and no bookkeeping.
  RawDatabase(databaseFile()).exec("PRAGMA journal_mode=DELETE; CREATE TABLE notes (text TEXT)");
  auto commands = start();
  const std::string error =
      "while executing migration 1: error returned from database: (code: 1) cannot change into wal "
      "mode from within a transaction";
  // Version 1 fails on its switch to WAL inside apply's transaction; that error is not passing, so
  // the second load answers it again without retrying.
  EXPECT_EQ(errorOf(commands->load(kUrl)), error);
  EXPECT_EQ(errorOf(commands->load(kUrl)), error);
  RawDatabase raw(databaseFile());
  EXPECT_EQ(
      raw.scalar("SELECT group_concat(name) FROM (SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name)"),
      "notes,schema_migrations");
  // The bookkeeping table, made by applyMigrations before the entry's transaction, stays but holds
  // no row, since only that transaction was rolled back.
  EXPECT_EQ(raw.scalar("SELECT COUNT(*) FROM schema_migrations"), "0");
}

TEST_F(Migration, FailingStatementRollsBackTheWholeEntry) {
  // A bare command set with a migration list of its own, registered for its own URL.
  auto commands = std::make_unique<SqlCommandSet>(optionsFor(configDirectory()));
  commands->registerMigrations(
      "sqlite:broken.db",
      {{1, "first", "CREATE TABLE kept (x);", MigrationKind::kUp},
       {2, "second", "CREATE TABLE lost (x);\nINSERT INTO kept VALUES (1);\nSELEC 1;", MigrationKind::kUp},
       {3, "undo", "DROP TABLE kept;", MigrationKind::kDown}});
  const std::string error =
      "while executing migration 2: error returned from database: (code: 1) near \"SELEC\": syntax error";
  EXPECT_EQ(errorOf(commands->load("sqlite:broken.db")), error);
  EXPECT_EQ(errorOf(commands->load("sqlite:broken.db")), error) << "a failed statement is remembered";
  RawDatabase raw(configDirectory() / "broken.db");
  EXPECT_EQ(
      raw.scalar("SELECT group_concat(name) FROM (SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name)"),
      "kept,schema_migrations");
  // kept exists from entry 1 but is empty: entry 2's INSERT went back with its transaction, and so
  // did the table lost.
  EXPECT_EQ(raw.scalar("SELECT COUNT(*) FROM kept"), "0");
  EXPECT_EQ(raw.scalar("SELECT group_concat(version) FROM schema_migrations"), "1");
}

TEST_F(Migration, FiveConcurrentLoadsMigrateOnceAndFindTheSchema) {
  auto commands = start();
  // Slots start as errors so a thread that never stored a result fails the checks below.
  std::vector<Result<Json>> loads(5, Result<Json>::Error("not run"));
  std::vector<Result<Json>> counts(5, Result<Json>::Error("not run"));
  std::vector<std::thread> threads;
  for (int i = 0; i < 5; ++i) {
    threads.emplace_back([&, i] {
      loads[i] = commands->load(kUrl);
      // Each thread selects right after its own load, so a load that answered before the schema
      // was in place would show a wrong count or an error.
      counts[i] = rowsOf(commands->select(kUrl, "SELECT COUNT(*) AS n FROM categories", Json::array()));
    });
  }
  for (auto& thread : threads) thread.join();
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(answerOf(loads[i]), kUrl);
    EXPECT_EQ(answerOf(counts[i]), Json::parse(R"([{"n": 19}])"));
  }
  EXPECT_EQ(rows(*commands, "SELECT COUNT(*) AS n FROM schema_migrations")[0]["n"], 1);
}

// Two programs started at once on a fresh file: each has its own migration lock, so only the
// database's write lock keeps the second from recording version 1 again.
TEST_F(Migration, TwoProgramsStartingTogetherBothOpenTheFile) {
  for (int round = 0; round < 5; ++round) {
    // Each round starts without the directory, so both command sets race to create and migrate the
    // same new file.
    std::filesystem::remove_all(configDirectory());
    auto first = start();
    auto second = start();
    Result<Json> loads[2] = {Result<Json>::Error("not run"), Result<Json>::Error("not run")};
    std::thread other([&] { loads[1] = second->load(kUrl); });
    loads[0] = first->load(kUrl);
    other.join();
    EXPECT_EQ(answerOf(loads[0]), kUrl);
    EXPECT_EQ(answerOf(loads[1]), kUrl);
    // apply reads the record inside its BEGIN IMMEDIATE, so whichever program gets the lock second
    // finds version 1 recorded and rolls back without inserting, leaving one row.
    EXPECT_EQ(rows(*first, "SELECT COUNT(*) AS n FROM schema_migrations")[0]["n"], 1);
  }
}

TEST_F(Migration, EmptyFileLeftByACrashIsCreatedAfresh) {
  std::filesystem::create_directories(configDirectory());
  // A zero-length file, as a crash before the first write can leave.
  std::ofstream(databaseFile()).close();
  auto commands = start();
  ASSERT_EQ(answerOf(commands->load(kUrl)), kUrl);
  EXPECT_EQ(rows(*commands, "PRAGMA journal_mode")[0]["journal_mode"], "wal");
  EXPECT_EQ(rows(*commands, "SELECT COUNT(*) AS n FROM categories")[0]["n"], 19);
}

TEST_F(Migration, InvalidUrlOpensNothing) {
  auto commands = start();
  EXPECT_EQ(errorOf(commands->load("sqlite:../escape.db")), "invalid connection url: sqlite:../escape.db");
  EXPECT_EQ(errorOf(commands->load("sqlite:" + (home_.path() / "abs.db").string())),
            "invalid connection url: sqlite:" + (home_.path() / "abs.db").string());
  // The database's own side files, a space and a fragment are refused like the paths above.
  for (const std::string url :
       {"sqlite:brellin.db-wal", "sqlite:brellin.db-shm", "sqlite: brellin.db", "sqlite:brellin.db#x"}) {
    EXPECT_EQ(errorOf(commands->load(url)), "invalid connection url: " + url);
  }
  EXPECT_FALSE(std::filesystem::exists(configDirectory().parent_path() / "escape.db"));
  EXPECT_FALSE(std::filesystem::exists(home_.path() / "abs.db"));
  EXPECT_FALSE(std::filesystem::exists(configDirectory())) << "a refused load created its directory or a file";
  // The migration list is still there for a valid load.
  ASSERT_TRUE(commands->load(kUrl).ok());
  EXPECT_EQ(rows(*commands, "SELECT COUNT(*) AS n FROM schema_migrations")[0]["n"], 1);
}

TEST_F(Migration, LoadThatFailsBeforeMigratingLeavesTheMigrationForTheNextLoad) {
  int calls = 0;
  SqlCommandSetOptions options;
  const std::filesystem::path directory = configDirectory();
  // Fails on the first call as if no configuration directory could be found, then creates and
  // answers the directory.
  options.configDirectory = [&calls, directory] {
    if (calls++ == 0) return Result<std::filesystem::path>::Error("cannot determine the configuration directory: test");
    std::filesystem::create_directories(directory);
    return Result<std::filesystem::path>::Ok(directory);
  };
  SqlCommandSet commands(std::move(options));
  commands.registerMigrations(kUrl, brellin_lib::databaseMigrations());
  EXPECT_EQ(errorOf(commands.load(kUrl)), "cannot determine the configuration directory: test");
  // The failure came before any file was opened.
  EXPECT_FALSE(std::filesystem::exists(databaseFile()));
  // The migration was not marked as failed, so this load runs it.
  ASSERT_TRUE(commands.load(kUrl).ok());
  EXPECT_EQ(rows(commands, "SELECT COUNT(*) AS n FROM categories")[0]["n"], 19);
}

TEST_F(Migration, UrlWithoutMigrationsOpensAPlainFile) {
  auto commands = start();
  EXPECT_EQ(answerOf(commands->load("sqlite:scratch.db")), "sqlite:scratch.db");
  // A URL with no registered migrations opens an empty file, and a null parameter list is
  // accepted.
  EXPECT_EQ(answerOf(commands->select("sqlite:scratch.db", "SELECT COUNT(*) AS n FROM sqlite_schema", nullptr)),
            Json::parse(R"([{"n": 0}])"));
  EXPECT_EQ(errorOf(commands->select("sqlite:scratch.db", "SELECT * FROM categories", Json::array())),
            "error returned from database: (code: 1) no such table: categories");
}

}  // namespace
}  // namespace sql::testing
