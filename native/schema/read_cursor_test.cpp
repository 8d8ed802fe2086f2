// The cursors of the command set: open_cursor, fetch_rows and close_cursor as the page calls them.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "schema/test_support.h"

namespace sql::testing {
namespace {

using namespace std::chrono_literals;

const std::string kScratch = "sqlite:scratch.db";

// The clock that ages the cursors, moved by hand.
struct ManualClock {
  std::shared_ptr<std::atomic<std::chrono::steady_clock::rep>> ticks =
      std::make_shared<std::atomic<std::chrono::steady_clock::rep>>(0);
  std::function<std::chrono::steady_clock::time_point()> function() const {
    return
        [ticks = ticks] { return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(*ticks)); };
  }
  void advance(std::chrono::steady_clock::duration by) { *ticks += by.count(); }
};

// Six rows of a table made from outside, as the page cannot make tables.
class Cursor : public ::testing::Test {
 protected:
  static SqlCommandSetOptions options(const std::filesystem::path& directory, const ManualClock& clock) {
    SqlCommandSetOptions options = optionsFor(directory);
    options.pool.clock = clock.function();
    // Short, so that a cursor holding the write lock would show up as a failed write.
    options.pool.busyTimeout = 200ms;
    options.cursorIdleTimeout = 1min;
    options.cursorCheckInterval = 5ms;
    return options;
  }
  explicit Cursor(std::size_t maxAnswerBytes = kMaxAnswerBytes)
      : commands_([&] {
          auto o = options(directory_.path(), clock_);
          o.maxAnswerBytes = maxAnswerBytes;
          o.answerBudget = budget_;
          return o;
        }()) {}
  void SetUp() override {
    ASSERT_TRUE(commands_.load(kScratch).ok());
    outside_.exec("CREATE TABLE t (n INTEGER PRIMARY KEY, name TEXT NOT NULL)");
    outside_.exec("INSERT INTO t (n, name) VALUES (1, 'a'), (2, 'b'), (3, 'c'), (4, 'd'), (5, 'e'), (6, 'f')");
  }

  std::uint64_t open(const std::string& query, std::size_t pageRows = 2, const Json& values = Json::array()) {
    auto cursor = commands_.openCursor(kScratch, query, values, pageRows);
    EXPECT_TRUE(cursor.ok()) << cursor.error();
    return cursor.ok() ? cursor.value().get<std::uint64_t>() : 0;
  }
  // The rows of a fetch as objects keyed by their column names, as a select answers them.
  Json fetch(std::uint64_t cursor) {
    const Json page = answerOf(commands_.fetchRows(cursor));
    Json objects = Json::array();
    for (const Json& values : page.at("rows")) {
      Json row = Json::object();
      for (std::size_t i = 0; i < values.size(); ++i) row[page.at("columns").at(i).get<std::string>()] = values[i];
      objects.push_back(std::move(row));
    }
    return objects;
  }
  // Every pooled connection is back: no cursor holds one.
  bool allConnectionsIdle() {
    auto stats = answerOf(commands_.statistics(kScratch));
    return stats.open == stats.idle;
  }
  void waitUntil(const std::function<bool()>& condition) {
    for (auto deadline = std::chrono::steady_clock::now() + 10s; !condition();) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "waited too long";
      std::this_thread::sleep_for(1ms);
    }
  }

  TemporaryDirectory directory_;
  ManualClock clock_;
  AnswerBudget budget_{kAnswerBudgetBytes};
  SqlCommandSet commands_;
  RawDatabase outside_{directory_.path() / "scratch.db"};
};

TEST_F(Cursor, GivesTheRowsOfOneSelectAPageAtATimeAndEndsWithThem) {
  const std::string query = "SELECT n, name FROM t WHERE name > ? ORDER BY name DESC";
  const Json all = answerOf(commands_.select(kScratch, query, Json::array({"a"})));
  // The values of the call are gone once it has answered; the text is read at every fetch.
  const std::uint64_t cursor = open(query, 2, Json::array({std::string("a")}));
  Json rows = Json::array();
  for (const Json& page : {fetch(cursor), fetch(cursor)}) {
    EXPECT_EQ(page.size(), 2u);
    rows.insert(rows.end(), page.begin(), page.end());
  }
  EXPECT_FALSE(allConnectionsIdle());
  const Json last = fetch(cursor);
  EXPECT_EQ(last.size(), 1u);
  rows.insert(rows.end(), last.begin(), last.end());
  EXPECT_EQ(rows, all);
  EXPECT_TRUE(allConnectionsIdle());
  EXPECT_EQ(errorOf(commands_.fetchRows(cursor)), "no cursor numbered " + std::to_string(cursor) + " is open");
}

TEST_F(Cursor, DecodesEveryKindOfValueAsASelectDoes) {
  const std::string query =
      "SELECT n, name || char(10) || '\"\\' AS name, n / 4.0 AS quarter, 1e300 * 1e300 AS huge, NULL AS none, "
      "x'00ff' AS bytes, n * 10 AS n FROM t ORDER BY n";
  const Json all = answerOf(commands_.select(kScratch, query, Json::array()));
  EXPECT_EQ(fetch(open(query, 10)), all);
}

// Rows moved, added and removed by others while the cursor is part way come out as they were;
// the writes themselves go through at once, since the cursor takes no lock that they need.
TEST_F(Cursor, ReadsTheDatabaseAsItWasAtItsFirstFetchWhateverIsWrittenMeanwhile) {
  const std::string query = "SELECT n, name FROM t ORDER BY name";
  const Json before = answerOf(commands_.select(kScratch, query, Json::array()));
  const std::uint64_t cursor = open(query, 1);
  Json rows = fetch(cursor);
  outside_.exec("UPDATE t SET name = 'z' WHERE n = 5");
  outside_.exec("UPDATE t SET name = '0' WHERE n = 2");
  ASSERT_TRUE(commands_.execute(kScratch, "INSERT INTO t (n, name) VALUES (7, 'cc')", Json::array()).ok());
  ASSERT_TRUE(commands_.execute(kScratch, "DELETE FROM t WHERE n = 4", Json::array()).ok());
  for (Json page = fetch(cursor); !page.empty(); page = fetch(cursor))
    rows.insert(rows.end(), page.begin(), page.end());
  EXPECT_EQ(rows, before);
  EXPECT_EQ(answerOf(commands_.select(kScratch, "SELECT count(*) AS n FROM t", Json::array()))[0]["n"], 6);
}

struct RefusalCase {
  const char* what;
  std::string query;
  Json values;
  std::string error;  // the start of the text
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.what; }

class CursorRefusal : public Cursor, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(CursorRefusal, OpensNothingAndHoldsNoConnection) {
  const RefusalCase& c = GetParam();
  const std::string error = errorOf(commands_.openCursor(kScratch, c.query, c.values, 1));
  EXPECT_TRUE(error.starts_with(c.error)) << error;
  EXPECT_TRUE(allConnectionsIdle());
  EXPECT_EQ(outside_.scalar("SELECT count(*) FROM t"), "6");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CursorRefusal,
    ::testing::Values(
        RefusalCase{"a write", "DELETE FROM t", Json::array(), "a cursor only reads rows"},
        RefusalCase{"a write that answers rows", "DELETE FROM t RETURNING n", Json::array(),
                    "a cursor only reads rows"},
        RefusalCase{"a transaction begun", "BEGIN IMMEDIATE", Json::array(), "a cursor only reads rows"},
        RefusalCase{"a savepoint", "SAVEPOINT s", Json::array(), "a cursor only reads rows"},
        RefusalCase{"two statements", "SELECT 1; SELECT 2", Json::array(), "a cursor runs one statement"},
        RefusalCase{"a read, then a write", "SELECT 1; DELETE FROM t", Json::array(), "a cursor runs one statement"},
        RefusalCase{"a NUL inside", std::string("SELECT 1 AS a;\0 SELECT 2", 25), Json::array(),
                    "a cursor cannot read a text that holds a NUL character"},
        RefusalCase{"nothing", "  -- only a comment", Json::array(), "a cursor needs a statement"},
        RefusalCase{"too few values", "SELECT ? AS a, ? AS b", Json::array({1}), "a cursor statement takes 2 values"},
        RefusalCase{"too many values", "SELECT 1 AS a", Json::array({1}), "a cursor statement takes 0 values"},
        RefusalCase{"another file", "ATTACH 'other.db' AS o", Json::array(),
                    "error returned from database: (code: 23) not authorized"},
        RefusalCase{"a setting", "PRAGMA journal_mode = DELETE", Json::array(),
                    "error returned from database: (code: 23) not authorized"},
        RefusalCase{"a syntax error", "SELEKT 1", Json::array(), "error returned from database: (code: 1)"}));

TEST_F(Cursor, AFewAtOnceEachClosedByThePageByItsIdlenessOrWithThePageAndTheirConnectionsGoBack) {
  const std::uint64_t first = open("SELECT n FROM t", 1);
  const std::uint64_t second = open("SELECT n FROM t", 1);
  EXPECT_EQ(errorOf(commands_.openCursor(kScratch, "SELECT n FROM t", Json::array(), 1)),
            "too many cursors are open at once (at most 2); close one first");
  EXPECT_TRUE(commands_.closeCursor(first).ok());
  EXPECT_TRUE(commands_.closeCursor(first).ok()) << "closing twice is no error";
  EXPECT_EQ(errorOf(commands_.fetchRows(first)), "no cursor numbered " + std::to_string(first) + " is open");

  // Fetched from just now, so only the other goes once a minute passes without a fetch.
  const std::uint64_t third = open("SELECT n FROM t", 1);
  clock_.advance(40s);
  EXPECT_EQ(fetch(third).size(), 1u);
  clock_.advance(30s);
  waitUntil([&] { return !commands_.fetchRows(second).ok(); });
  EXPECT_EQ(fetch(third).size(), 1u);

  // Its next page may be being read: the connection comes back once it is.
  commands_.closeCursors();
  EXPECT_FALSE(commands_.fetchRows(third).ok());
  waitUntil([&] { return allConnectionsIdle(); });
}

TEST_F(Cursor, AnInterruptStopsItsFetches) {
  const std::uint64_t cursor = open("SELECT n FROM t", 1);
  commands_.interruptAll();
  EXPECT_EQ(errorOf(commands_.fetchRows(cursor)), "error returned from database: (code: 9) interrupted");
}

// The next page is read while the page uses the one before: the answer, with its share of the
// budget, is there before it is asked for. A page that ends the rows starts no read, and the
// cursor is then closed at once.
TEST_F(Cursor, ReadsOnePageAheadWithinTheBudgetAndNoMore) {
  const std::uint64_t cursor = open("SELECT n, name FROM t ORDER BY n", 4);
  EXPECT_EQ(fetch(cursor).size(), 4u);
  waitUntil([&] { return budget_.held() > 0; });
  EXPECT_FALSE(allConnectionsIdle());
  EXPECT_EQ(fetch(cursor).size(), 2u);
  EXPECT_TRUE(allConnectionsIdle());
  EXPECT_EQ(budget_.held(), 0u);
}

// Closing, by the page or with it, never waits for the page being read ahead; the read ends with
// an interrupt, and then gives the connection back.
TEST_F(Cursor, LettingGoNeverWaitsForAPageBeingReadAhead) {
  const std::string endlessAfterTheFirstRow =
      "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
      "SELECT n, CASE n WHEN 1 THEN 0 ELSE (SELECT max(x) FROM c) END AS m FROM t ORDER BY n";
  for (const bool byThePage : {true, false}) {
    const std::uint64_t cursor = open(endlessAfterTheFirstRow, 1);
    EXPECT_EQ(fetch(cursor).size(), 1u);
    if (byThePage) commands_.closeCursor(cursor);
    else commands_.closeCursors();
    EXPECT_EQ(errorOf(commands_.fetchRows(cursor)), "no cursor numbered " + std::to_string(cursor) + " is open");
    EXPECT_FALSE(allConnectionsIdle());
  }
  commands_.interruptAll();
  waitUntil([&] { return allConnectionsIdle(); });
}

class SmallAnswers : public Cursor {
 protected:
  SmallAnswers() : Cursor(std::size_t{1} << 20) {}
};

TEST_F(SmallAnswers, APageBeyondTheAnswerBoundFailsAndEndsTheCursor) {
  outside_.exec("INSERT INTO t (n, name) VALUES (7, printf('%.*c', 600000, 'x')), (8, printf('%.*c', 600000, 'y'))");
  const std::uint64_t cursor = open("SELECT name FROM t ORDER BY n", 8);
  EXPECT_EQ(errorOf(commands_.fetchRows(cursor)), "the answer is larger than 1 MiB");
  EXPECT_TRUE(allConnectionsIdle());
  EXPECT_FALSE(commands_.fetchRows(cursor).ok());
}

}  // namespace
}  // namespace sql::testing
