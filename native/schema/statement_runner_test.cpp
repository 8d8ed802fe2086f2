#include "schema/statement_runner.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "schema/page_guard.h"
#include "schema/test_support.h"

namespace sql::testing {
namespace {

// A connection set up as the pool's are (extended codes, the page's guard), on a file that a
// second connection can reach, with a table holding one row.
class Runner : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(sqlite3_open(file().c_str(), &db_), SQLITE_OK);
    sqlite3_extended_result_codes(db_, 1);
    ASSERT_EQ(
        sqlite3_exec(db_,
                     "PRAGMA journal_mode=WAL; CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);"
                     "INSERT INTO t VALUES (1, 'kept')",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    ASSERT_EQ(guardAgainstThePage(db_), SQLITE_OK);
  }
  void TearDown() override { sqlite3_close(db_); }

  std::filesystem::path file() const { return directory_.path() / "runner.db"; }

  // Every row of `t` and every name in the schema.
  std::string everything() {
    return answerOf(selectRows(db_,
                               "SELECT (SELECT group_concat(id || ':' || name) FROM t) AS t, "
                               "(SELECT group_concat(name) FROM sqlite_schema) AS schema",
                               nullptr))
        .dump();
  }

  TemporaryDirectory directory_;
  sqlite3* db_ = nullptr;
};

struct FailingText {
  std::string name;
  bool select;  // sent as a select, whose answer has a bound of 1 MiB
  std::string text;
  std::string error;
};
void PrintTo(const FailingText& c, std::ostream* os) { *os << c.name; }

class FailureInAText : public Runner, public ::testing::WithParamInterface<FailingText> {};

// Whichever statement fails, and however, nothing of the text stays and no transaction stays open.
TEST_P(FailureInAText, LeavesNothingOfIt) {
  // Stops the statement it is called in, as the exit's interrupt does.
  ASSERT_EQ(
      sqlite3_create_function(
          db_, "interrupt_here", 0, SQLITE_UTF8, nullptr,
          [](sqlite3_context* context, int, sqlite3_value**) { sqlite3_interrupt(sqlite3_context_db_handle(context)); },
          nullptr, nullptr),
      SQLITE_OK);
  const std::string before = everything();
  const auto& c = GetParam();
  auto result = c.select ? rowsOf(selectRows(db_, c.text, nullptr, {.maxBytes = std::size_t{1} << 20}))
                         : executeStatements(db_, c.text, nullptr);
  EXPECT_EQ(errorOf(result), c.error);
  EXPECT_NE(sqlite3_get_autocommit(db_), 0);
  EXPECT_EQ(everything(), before);
}

const std::string kFromDatabase = "error returned from database: ";

INSTANTIATE_TEST_SUITE_P(
    Texts, FailureInAText,
    ::testing::Values(
        FailingText{"ConstraintAtTheFirst", false, "INSERT INTO t VALUES (1, 'again'); INSERT INTO t VALUES (12, 'h')",
                    kFromDatabase + "(code: 1555) UNIQUE constraint failed: t.id"},
        FailingText{"ConstraintInTheMiddle", false,
                    "INSERT INTO t VALUES (2, 'a'); INSERT INTO t VALUES (3, NULL); INSERT INTO t VALUES (4, 'b')",
                    kFromDatabase + "(code: 1299) NOT NULL constraint failed: t.name"},
        FailingText{"ConstraintAtTheEnd", false, "UPDATE t SET name = 'changed'; INSERT INTO t VALUES (5, 'changed')",
                    kFromDatabase + "(code: 2067) UNIQUE constraint failed: t.name"},
        FailingText{"RefusedByTheGuard", false, "INSERT INTO t VALUES (12, 'h'); PRAGMA writable_schema=1",
                    kFromDatabase + "(code: 23) not authorized"},
        FailingText{"ChangingTheSchema", false, "DELETE FROM t; CREATE TABLE u (x)",
                    kFromDatabase + "(code: 23) not authorized"},
        FailingText{"BadSqlLater", false, "DELETE FROM t; SELEC 1",
                    kFromDatabase + "(code: 1) near \"SELEC\": syntax error"},
        FailingText{"Interrupted", false,
                    "INSERT INTO t VALUES (6, 'c'); SELECT interrupt_here(); INSERT INTO t VALUES (7, 'd')",
                    kFromDatabase + "(code: 9) interrupted"},
        FailingText{"AnswerPastItsBound", true, "INSERT INTO t VALUES (8, 'e'); SELECT zeroblob(600000) AS b",
                    "the answer is larger than 1 MiB"},
        FailingText{"ItsOwnCommit", false, "INSERT INTO t VALUES (9, 'f'); COMMIT; INSERT INTO t VALUES (10, NULL)",
                    kFromDatabase + "(code: 23) not authorized"},
        FailingText{"ItsOwnTransaction", false, "/* c */ begin; INSERT INTO t VALUES (11, 'g'); END TRANSACTION",
                    kFromDatabase + "(code: 23) not authorized"},
        FailingText{"ItsOwnSavepoint", false, "SAVEPOINT s; INSERT INTO t VALUES (11, 'g'); RELEASE s",
                    kFromDatabase + "(code: 23) not authorized"}),
    [](const auto& info) { return info.param.name; });

// A second program's connection on the same file.
struct Other {
  explicit Other(const std::filesystem::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK); }
  ~Other() { sqlite3_close(db); }
  void exec(const char* sql) { EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
  sqlite3* db = nullptr;
};

// Reading first and writing later would meet "database is locked" once the other connection has
// written in between, without waiting; the text takes the write lock first and waits for it.
TEST_F(Runner, TextThatReadsThenWritesWaitsForALockHeldAMoment) {
  struct Waiting {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool ended = false;
  } waiting;
  sqlite3_busy_handler(
      db_,
      [](void* state, int tries) {
        auto& w = *static_cast<Waiting*>(state);
        {
          std::lock_guard guard(w.mutex);
          w.started = true;
        }
        w.changed.notify_all();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return tries < 10000 ? 1 : 0;
      },
      &waiting);
  Other other(file());
  other.exec("BEGIN IMMEDIATE; INSERT INTO t VALUES (2, 'elsewhere')");
  Result<Json> answer = Result<Json>::Error("not run");
  std::thread text([&] {
    answer = rowsOf(selectRows(
        db_, "SELECT count(*) AS n FROM t; INSERT INTO t SELECT 3, 'counted ' || count(*) FROM t RETURNING name",
        nullptr));
    {
      std::lock_guard guard(waiting.mutex);
      waiting.ended = true;
    }
    waiting.changed.notify_all();
  });
  {
    // A text that does not wait ends at once, and fails.
    std::unique_lock guard(waiting.mutex);
    waiting.changed.wait(guard, [&] { return waiting.started || waiting.ended; });
  }
  other.exec("COMMIT");
  text.join();
  EXPECT_EQ(answerOf(answer).dump(), R"([{"n":2},{"name":"counted 2"}])");
}

// The statements of a select text read one state of the file, whatever commits meanwhile.
TEST_F(Runner, SelectTextReadsOneSnapshot) {
  Other other(file());
  ASSERT_EQ(sqlite3_create_function(
                db_, "write_elsewhere", 0, SQLITE_UTF8, other.db,
                [](sqlite3_context* context, int, sqlite3_value**) {
                  auto* elsewhere = static_cast<sqlite3*>(sqlite3_user_data(context));
                  sqlite3_exec(elsewhere, "INSERT INTO t (name) VALUES ('meanwhile')", nullptr, nullptr, nullptr);
                  sqlite3_result_null(context);
                },
                nullptr, nullptr),
            SQLITE_OK);
  EXPECT_EQ(answerOf(selectRows(db_, "SELECT count(*) AS n, write_elsewhere() AS w FROM t; SELECT count(*) AS n FROM t",
                                nullptr))
                .dump(),
            R"([{"n":1,"w":null},{"n":1}])");
  EXPECT_EQ(answerOf(selectRows(db_, "SELECT count(*) AS n FROM t", nullptr)).dump(), R"([{"n":2}])");
}

// A column renamed by another connection since this one last read the schema: the statement is
// prepared against the old schema and made again at its first step, and the rows carry the new names.
TEST_F(Runner, RowsCarryTheColumnNamesOfTheSchemaAsItNowIs) {
  ASSERT_EQ(answerOf(selectRows(db_, "SELECT * FROM t", nullptr)).dump(), R"([{"id":1,"name":"kept"}])");
  Other other(file());
  other.exec("ALTER TABLE t RENAME COLUMN name TO label");
  EXPECT_EQ(answerOf(selectRows(db_, "SELECT * FROM t", nullptr)).dump(), R"([{"id":1,"label":"kept"}])");
}

}  // namespace
}  // namespace sql::testing
