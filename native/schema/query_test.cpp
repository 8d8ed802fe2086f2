#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

#include "schema/page_guard.h"
#include "schema/test_support.h"

namespace sql::testing {
namespace {

const std::string kScratch = "sqlite:scratch.db";

// Statements of another program on the loaded file in `directory`: the schema changes, which the
// page may not make.
void outside(const std::filesystem::path& directory, const std::string& statements) {
  RawDatabase(directory / "scratch.db").exec(statements);
}

// A connection tells itself apart by its last inserted row id, which no other connection shares.
void markConnection(SqlCommandSet& commands, const std::filesystem::path& directory) {
  outside(directory, "CREATE TABLE IF NOT EXISTS marker (x)");
  answerOf(commands.execute(kScratch, "INSERT INTO marker (rowid) VALUES (77)", Json::array()));
}
bool onMarkedConnection(SqlCommandSet& commands) {
  return answerOf(commands.select(kScratch, "SELECT last_insert_rowid() AS id", Json::array())).dump() ==
         R"([{"id":77}])";
}

// A plain database without migrations, loaded once per test.
class Query : public ::testing::Test {
 protected:
  explicit Query(PoolOptions pool = {}) : commands_(optionsFor(directory_.path(), std::move(pool))) {}
  void SetUp() override { ASSERT_TRUE(commands_.load(kScratch).ok()); }
  void outside(const std::string& statements) { testing::outside(directory_.path(), statements); }

  Result<Json> select(const std::string& query, const Json& values = Json::array()) {
    return rowsOf(commands_.select(kScratch, query, values));
  }
  Result<Json> execute(const std::string& query, const Json& values = Json::array()) {
    return commands_.execute(kScratch, query, values);
  }

  TemporaryDirectory directory_;
  SqlCommandSet commands_;
};

// A value as the page sends it, SQLite's storage class for it once bound, and how it reads back.
struct BindingCase {
  std::string value;
  std::string storedAs;
  std::string readBack;
};
void PrintTo(const BindingCase& c, std::ostream* os) { *os << c.value; }

class Binding : public Query, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(Binding, FollowsTheJsonKind) {
  const Json values = Json::array({Json::parse(GetParam().value)});
  EXPECT_EQ(answerOf(select("SELECT typeof(?1) AS type, ?1 AS value", values)).dump(),
            R"([{"type":")" + GetParam().storedAs + R"(","value":)" + GetParam().readBack + "}]");
}

INSTANTIATE_TEST_SUITE_P(
    Values, Binding,
    ::testing::Values(BindingCase{"null", "null", "null"},
                      BindingCase{R"("Zoë's “quote” 🧾")", "text", R"("Zoë's “quote” 🧾")"},
                      BindingCase{R"("")", "text", R"("")"}, BindingCase{"25", "real", "25.0"},
                      BindingCase{"-0.5", "real", "-0.5"},
                      BindingCase{"9007199254740993", "real", "9.007199254740992e+15"},
                      BindingCase{"1e300", "real", "1e+300"}, BindingCase{"true", "text", R"("true")"},
                      BindingCase{"false", "text", R"("false")"}, BindingCase{"[1,\"a\"]", "text", R"("[1,\"a\"]")"},
                      BindingCase{R"({"b":1})", "text", R"("{\"b\":1}")"}));

TEST_F(Query, ColumnAffinityKeepsWholeNumbersAsIntegers) {
  outside("CREATE TABLE t (flag INTEGER, rate REAL, label TEXT)");
  answerOf(execute("INSERT INTO t VALUES (?, ?, ?)", Json::array({30, 15, 7})));
  const Json row = answerOf(select("SELECT flag, rate, label, flag = 30.0 AS same FROM t"))[0];
  EXPECT_EQ(row.dump(), R"({"flag":30,"rate":15.0,"label":"7.0","same":1})");
  EXPECT_TRUE(row["flag"].is_number_integer());
  EXPECT_EQ(answerOf(select("SELECT flag FROM t LIMIT ? OFFSET ?", Json::array({1, 0}))).size(), 1u);
}

// A select expression and the JSON it answers.
struct DecodingCase {
  std::string expression;
  std::string json;
};
void PrintTo(const DecodingCase& c, std::ostream* os) { *os << c.expression; }

// A value as nlohmann::json writes it, which is what the page has always read.
DecodingCase asBefore(std::string expression, const Json& value) {
  return {std::move(expression), Json{{"v", value}}.dump()};
}

// Every byte value once, as an SQL literal and as the array that it has always been.
DecodingCase everyByte() {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string literal;
  Json bytes = Json::array();
  for (int value = 0; value < 256; ++value) {
    literal += {kHex[value >> 4], kHex[value & 15]};
    bytes.push_back(value);
  }
  return asBefore("X'" + literal + "' AS v", bytes);
}

class Decoding : public Query, public ::testing::WithParamInterface<DecodingCase> {};

TEST_P(Decoding, FollowsTheStorageClass) {
  EXPECT_EQ(textOf(commands_.select(kScratch, "SELECT " + GetParam().expression, Json::array())),
            "[" + GetParam().json + "]");
}

INSTANTIATE_TEST_SUITE_P(
    Values, Decoding,
    ::testing::Values(
        DecodingCase{"NULL AS v", R"({"v":null})"}, DecodingCase{"42 AS v", R"({"v":42})"},
        DecodingCase{"-9223372036854775808 AS v", R"({"v":-9223372036854775808})"},
        DecodingCase{"9007199254740993 AS v", R"({"v":9007199254740993})"}, DecodingCase{"15.0 AS v", R"({"v":15.0})"},
        DecodingCase{"0.1 + 0.2 AS v", R"({"v":0.30000000000000004})"},
        DecodingCase{"1e999 AS v, -1e999 AS w", R"({"v":null,"w":null})"},
        DecodingCase{"'héllo' AS v", R"({"v":"héllo"})"}, DecodingCase{"CAST(X'FF' AS TEXT) AS v", R"({"v":null})"},
        DecodingCase{"CAST(X'C0AF' AS TEXT) AS v", R"({"v":null})"},    // overlong "/"
        DecodingCase{"CAST(X'EDA080' AS TEXT) AS v", R"({"v":null})"},  // a surrogate
        DecodingCase{"CAST(X'F0908080' AS TEXT) AS v", R"({"v":"𐀀"})"},
        DecodingCase{"X'00FF10' AS v", R"({"v":[0,255,16]})"}, DecodingCase{"X'' AS v", R"({"v":[]})"}, everyByte(),
        asBefore("'q\"b\\' || char(8, 9, 10, 12, 13, 1, 31, 127) || 'é' AS v", "q\"b\\\b\t\n\f\r\x01\x1f\x7fé"),
        DecodingCase{"1 AS a, 2 AS b, 3 AS a", R"({"a":3,"b":2})"},
        DecodingCase{"'x' AS \"Zoë's col\"", R"({"Zoë's col":"x"})"}));

// The bound counts the answer's JSON text to the byte, and a long value is refused before it is
// read, so a huge zeroblob is never made.
TEST_F(Query, AnswersAndValuesPastTheirBoundsAreRefused) {
  constexpr std::size_t kBound = std::size_t{1} << 20;
  SqlCommandSetOptions options = optionsFor(directory_.path());
  options.maxAnswerBytes = kBound;
  SqlCommandSet bounded(std::move(options));
  ASSERT_TRUE(bounded.load(kScratch).ok());
  // [{"v":"…"}] is the text and 10 bytes; [{"v":[195,191,…]}] 4 bytes a byte and 9.
  const std::string text = "SELECT printf('%.*c', ?, 'x') AS v";
  const std::string blob = "SELECT CAST(replace(printf('%.*c', ?, 'x'), 'x', char(255)) AS BLOB) AS v";
  EXPECT_EQ(answerOf(bounded.select(kScratch, text, {kBound - 10})).dump().size(), kBound);
  EXPECT_EQ(answerOf(bounded.select(kScratch, blob, {131070})).dump().size(), 4 * 262140 + 9);
  const std::string tooLarge = "the answer is larger than 1 MiB";
  EXPECT_EQ(errorOf(bounded.select(kScratch, text, {kBound - 9})), tooLarge);
  EXPECT_EQ(errorOf(bounded.select(kScratch, blob, {131071})), tooLarge);
  for (const char* query : {
           "SELECT zeroblob(600000) AS v",     // "0," a byte
           "SELECT zeroblob(200000000) AS v",  // never made
           "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c LIMIT 200000) SELECT x FROM c",
           "SELECT 1 AS a; SELECT zeroblob(600000) AS b",
       }) {
    EXPECT_EQ(errorOf(bounded.select(kScratch, query, Json::array())), tooLarge) << query;
  }
  outside("CREATE TABLE big (v)");
  EXPECT_EQ(answerOf(bounded.execute(kScratch, "INSERT INTO big VALUES (zeroblob(2000000))", Json::array())),
            Json::array({1, 1}));
  // No value may pass a fixed length, whatever the answer's bound.
  const std::string longest = "SELECT length(zeroblob(?)) AS n";
  EXPECT_EQ(answerOf(bounded.select(kScratch, longest, {kMaxPageValueBytes})), Json::parse(R"([{"n":268435456}])"));
  EXPECT_EQ(errorOf(bounded.select(kScratch, longest, {kMaxPageValueBytes + 1})),
            "error returned from database: (code: 18) string or blob too big");
}

// An answer of 3 MB of text ("0," a byte), which holds 4.7 MB while its value is written: of a
// budget of 7 MiB it leaves too little for a second one.
const std::string kLarge = "SELECT zeroblob(1500000) AS v";
constexpr std::size_t kMiB = std::size_t{1} << 20;

SqlCommandSetOptions withBudget(const std::filesystem::path& directory, const AnswerBudget& budget) {
  SqlCommandSetOptions options = optionsFor(directory);
  options.answerBudget = budget;
  return options;
}

// An answer holds its share from its first row until it is dropped (the page has it); the answers
// held at the same time cannot pass the budget together, whatever they end in.
TEST_F(Query, AnswersHeldAtOnceShareOneBudget) {
  const AnswerBudget budget(7 * kMiB);
  SqlCommandSet commands(withBudget(directory_.path(), budget));
  ASSERT_TRUE(commands.load(kScratch).ok());
  const std::string spent =
      "the answers being built are larger than 7 MiB together; try again when other reads have finished";
  {
    const Result<Answer> held = commands.select(kScratch, kLarge, Json::array());
    ASSERT_TRUE(held.ok()) << held.error();
    EXPECT_GT(budget.held(), 3 * kMiB);
    EXPECT_EQ(errorOf(commands.select(kScratch, kLarge, Json::array())), spent);
    EXPECT_EQ(textOf(commands.select(kScratch, "SELECT 1 AS one", Json::array())), R"([{"one":1}])");
  }
  EXPECT_EQ(budget.held(), 0u);
  for (const char* failing : {
           "SELECT zeroblob(300000000) AS v",  // too long by itself
           "SELECT zeroblob(1500000) AS v UNION ALL SELECT zeroblob(1500000) UNION ALL SELECT zeroblob(1500000)",
           "SELECT zeroblob(1500000) AS v UNION ALL SELECT abs(-9223372036854775808)",  // fails at its second row
           "SELECT zeroblob(1500000) AS v; SELEC 1",
       }) {
    EXPECT_FALSE(commands.select(kScratch, failing, Json::array()).ok()) << failing;
    EXPECT_EQ(budget.held(), 0u) << failing;
  }
  EXPECT_EQ(answerOf(commands.select(kScratch, kLarge, Json::array()))[0]["v"].size(), 1500000u);
  EXPECT_EQ(budget.held(), 0u);
}

TEST_F(Query, LargeReadsAtOnceAnswerOrAreRefusedWithinTheBudget) {
  const AnswerBudget budget(7 * kMiB);
  SqlCommandSet commands(withBudget(directory_.path(), budget));
  ASSERT_TRUE(commands.load(kScratch).ok());
  std::vector<Result<Json>> answers(6, Result<Json>::Error("not run"));
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    threads.emplace_back([&, i] { answers[i] = rowsOf(commands.select(kScratch, kLarge, Json::array())); });
  }
  for (auto& thread : threads) thread.join();
  std::size_t answered = 0;
  for (const auto& answer : answers) {
    if (!answer.ok()) {
      EXPECT_EQ(answer.error(),
                "the answers being built are larger than 7 MiB together; try again when other reads have finished");
      continue;
    }
    EXPECT_EQ(answer.value()[0]["v"].size(), 1500000u);
    ++answered;
  }
  EXPECT_GE(answered, 1u);  // the first to ask finds the budget free
  EXPECT_EQ(budget.held(), 0u);
}

TEST_F(Query, SelectAnswersRowsInOrderAndNothingWhenNoneMatch) {
  outside("CREATE TABLE t (id TEXT, n INTEGER)");
  answerOf(execute("INSERT INTO t VALUES ('b', 2), ('a', 1), ('c', 3)"));
  EXPECT_EQ(answerOf(select("SELECT id FROM t ORDER BY n DESC")).dump(), R"([{"id":"c"},{"id":"b"},{"id":"a"}])");
  EXPECT_EQ(answerOf(select("SELECT * FROM t WHERE id = ?", Json::array({"none"}))), Json::array());
}

// A statement, its values and the execute answer [rows affected, last row id].
struct ExecuteCase {
  std::string name;
  std::string statement;
  Json values;
  std::string answer;
};
void PrintTo(const ExecuteCase& c, std::ostream* os) { *os << c.name; }

class Execute : public Query, public ::testing::WithParamInterface<ExecuteCase> {
 protected:
  void SetUp() override {
    Query::SetUp();
    outside("CREATE TABLE parent (id TEXT PRIMARY KEY)");
    outside("CREATE TABLE child (id INTEGER PRIMARY KEY, parent TEXT REFERENCES parent(id) ON DELETE CASCADE)");
    answerOf(execute("INSERT INTO parent VALUES ('p1'), ('p2')"));
    answerOf(execute("INSERT INTO child (id, parent) VALUES (10, 'p1'), (11, 'p1'), (12, 'p2')"));
  }
};

TEST_P(Execute, AnswersRowsAffectedAndLastRowId) {
  EXPECT_EQ(answerOf(execute(GetParam().statement, GetParam().values)).dump(), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, Execute,
    ::testing::Values(
        ExecuteCase{"Insert", "INSERT INTO child (id, parent) VALUES (?, ?)", {41, "p2"}, "[1,41]"},
        ExecuteCase{"InsertSeveral", "INSERT INTO child (parent) VALUES ('p2'), ('p2')", Json::array(), "[2,14]"},
        ExecuteCase{"UpdateMatchingNothing", "UPDATE child SET parent = 'p2' WHERE id = ?", {99}, "[0,12]"},
        // Cascaded deletes are not counted: only the rows the statement names.
        ExecuteCase{"DeleteCascading", "DELETE FROM parent WHERE id = 'p1'", Json::array(), "[1,12]"},
        ExecuteCase{"SeveralStatements",
                    "INSERT INTO child (id, parent) VALUES (?, 'p1'); -- first\n"
                    "UPDATE child SET parent = ? WHERE parent = 'p1'; /* done */",
                    {20, "p2"},
                    "[4,20]"}),
    [](const auto& info) { return info.param.name; });

// A statement, its values and the error text it answers.
struct ErrorCase {
  std::string name;
  std::string statement;
  Json values;
  std::string error;
};
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class Errors : public Query, public ::testing::WithParamInterface<ErrorCase> {
 protected:
  void SetUp() override {
    Query::SetUp();
    outside("CREATE TABLE t (id TEXT PRIMARY KEY, name TEXT NOT NULL)");
    answerOf(execute("INSERT INTO t VALUES ('a', 'A')"));
  }
};

TEST_P(Errors, AreAnsweredAndChangeNothing) {
  EXPECT_EQ(errorOf(execute(GetParam().statement, GetParam().values)), GetParam().error);
  EXPECT_EQ(answerOf(select("SELECT * FROM t")).dump(), R"([{"id":"a","name":"A"}])");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Errors,
    ::testing::Values(
        ErrorCase{"Syntax", "SELEC 1", Json::array(),
                  "error returned from database: (code: 1) near \"SELEC\": syntax error"},
        ErrorCase{"NoSuchTable", "SELECT * FROM missing", Json::array(),
                  "error returned from database: (code: 1) no such table: missing"},
        ErrorCase{"NullIntoNotNull",
                  "INSERT INTO t VALUES (?, ?)",
                  {"b", nullptr},
                  "error returned from database: (code: 1299) NOT NULL constraint failed: t.name"},
        ErrorCase{"Duplicate",
                  "INSERT INTO t VALUES (?, ?)",
                  {"a", "again"},
                  "error returned from database: (code: 1555) UNIQUE constraint failed: t.id"},
        ErrorCase{"TooFewValues", "INSERT INTO t VALUES (?, ?)", {"b"}, "expected 2 parameter values, got 1"},
        ErrorCase{"TooManyValues", "UPDATE t SET name = ?", {"x", "y"}, "expected 1 parameter value, got 2"},
        ErrorCase{"ValuesWithoutPlaceholders", "DELETE FROM t", {1}, "expected 0 parameter values, got 1"},
        ErrorCase{"NumberedPlaceholdersCountToTheHighest",
                  "UPDATE t SET name = ?3",
                  {"x"},
                  "expected 3 parameter values, got 1"},
        ErrorCase{"ValuesNotAnArray", "UPDATE t SET name = ?", {{"name", "x"}}, "values must be an array, not object"}),
    [](const auto& info) { return info.param.name; });

// A text of several statements is one transaction: a failure anywhere leaves nothing of it, also
// when the exit's interrupt stops it, and the connection holds no lock afterwards.
TEST_F(Query, TextOfSeveralStatementsIsAllOrNothing) {
  outside("CREATE TABLE t (x NOT NULL)");
  EXPECT_EQ(errorOf(execute("INSERT INTO t VALUES (1); INSERT INTO t VALUES (NULL); INSERT INTO t VALUES (3)")),
            "error returned from database: (code: 1299) NOT NULL constraint failed: t.x");
  EXPECT_EQ(errorOf(execute("INSERT INTO t VALUES (1); PRAGMA writable_schema=1")),
            "error returned from database: (code: 23) not authorized");
  EXPECT_EQ(answerOf(select("SELECT name FROM sqlite_schema")).dump(), R"([{"name":"t"}])");

  std::string interrupted;
  std::thread running([&] {
    interrupted =
        errorOf(execute("INSERT INTO t VALUES (1); "
                        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c"));
  });
  while (answerOf(commands_.statistics(kScratch)).idle > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  commands_.interruptAll();
  running.join();
  EXPECT_EQ(interrupted, "error returned from database: (code: 9) interrupted");
  RawDatabase other(directory_.path() / "scratch.db");
  other.exec("INSERT INTO t VALUES (2)");
  EXPECT_EQ(other.scalar("SELECT group_concat(x) FROM t"), "2");
}

// The values of every statement of a text are counted before the first one runs.
TEST_F(Query, CallWithTheWrongNumberOfValuesWritesNothing) {
  outside("CREATE TABLE t (id, v)");
  const struct {
    const char* text;
    Json values;
    const char* error;
  } cases[] = {
      {"INSERT INTO t VALUES (5, ?); INSERT INTO t VALUES (6, ?)", {"a"}, "expected 2 parameter values, got 1"},
      {"INSERT INTO t VALUES (5, ?); INSERT INTO t VALUES (6, ?)",
       {"a", "b", "c"},
       "expected 2 parameter values, got 3"},
      {"INSERT INTO t VALUES (5, 'a'); -- then\n INSERT INTO t VALUES (?, :v)",
       {7},
       "expected 2 parameter values, got 1"},
      {"INSERT INTO t VALUES (';?', '/* ? */'); INSERT INTO t VALUES (?, :v); INSERT INTO t VALUES (?3, 1)",
       {1, 2},
       "expected 5 parameter values, got 2"},
      {"INSERT INTO t VALUES (1, ?); INSERT INTO t VALUES (?2, ?2); INSERT INTO t VALUES (3, ?)",
       {1, 2, 3},
       "expected 4 parameter values, got 3"},
      {"INSERT INTO t VALUES (1, ?); SELEC ?",
       {1},
       "error returned from database: (code: 1) near \"SELEC\": syntax error"},
  };
  for (const auto& c : cases) EXPECT_EQ(errorOf(execute(c.text, c.values)), c.error) << c.text;
  EXPECT_EQ(answerOf(select("SELECT COUNT(*) AS n FROM t")).dump(), R"([{"n":0}])");
  // With the right number they run, each statement taking its own values in order.
  answerOf(execute("INSERT INTO t VALUES (1, ?); INSERT INTO t VALUES (?1, ?1); INSERT INTO t VALUES (?, 'c')",
                   {"a", "b", 3}));
  EXPECT_EQ(answerOf(select("SELECT id, v FROM t ORDER BY rowid")).dump(),
            R"([{"id":1,"v":"a"},{"id":"b","v":"b"},{"id":3.0,"v":"c"}])");
}

// SQLite reads a text only up to a NUL. Whatever follows it, the call is answered at once and its
// connection goes back to the pool: more such calls than the pool has connections leave it whole.
TEST_F(Query, TextHoldingANulIsAnsweredAtOnce) {
  using namespace std::string_literals;
  const std::string nul = "query text holds a NUL character";
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"SELECT 1 AS a;\0 SELECT 2"s, nul},
      {"SELECT 1 AS a;\0"s, nul},
      {"\0SELECT 1"s, nul},
      {"SELECT 1 AS a\0"s, nul},
      {"SELECT 'a\0b' AS a"s, "error returned from database: (code: 1) unrecognized token: \"'a\""},
  };
  std::vector<std::thread> threads;
  std::vector<std::string> errors(std::size(cases) * 3);
  for (std::size_t i = 0; i < errors.size(); ++i) {
    threads.emplace_back([&, i] { errors[i] = errorOf(select(cases[i % std::size(cases)].text)); });
  }
  for (auto& thread : threads) thread.join();
  for (std::size_t i = 0; i < errors.size(); ++i) EXPECT_EQ(errors[i], cases[i % std::size(cases)].error) << i;
  outside("CREATE TABLE t (x)");
  EXPECT_EQ(errorOf(execute("INSERT INTO t VALUES (1);\0 INSERT INTO t VALUES (2)"s)), nul);
  EXPECT_EQ(answerOf(select("SELECT count(*) AS n FROM t")).dump(), R"([{"n":0}])");
  const PoolStatistics stats = answerOf(commands_.statistics(kScratch));
  EXPECT_EQ(stats.idle, stats.open);
}

// SQLite copies what is left of a text at each statement unless told that a NUL ends it there: a
// text of many statements before a long tail would then keep its connection for many minutes.
TEST_F(Query, TextOfManyStatementsIsAnsweredAtOnce) {
  std::string text;
  for (int i = 0; i < 10000; ++i) text += "SELECT 1 AS a WHERE 0;";
  text += "-- " + std::string(std::size_t{64} << 20, 'x');
  EXPECT_EQ(answerOf(select(text)), Json::array());
  EXPECT_EQ(answerOf(select("SELECT 1 AS a")).dump(), R"([{"a":1}])");
}

TEST_F(Query, UnloadedUrlIsNamed) {
  EXPECT_EQ(errorOf(commands_.select("sqlite:other.db", "SELECT 1", Json::array())),
            "database sqlite:other.db not loaded");
  EXPECT_EQ(errorOf(commands_.execute("sqlite:other.db", "SELECT 1", Json::array())),
            "database sqlite:other.db not loaded");
}

TEST_F(Query, EveryConnectionEnforcesForeignKeys) {
  std::vector<std::thread> threads;
  std::vector<Result<Json>> answers(12, Result<Json>::Error("not run"));
  for (std::size_t i = 0; i < answers.size(); ++i) {
    threads.emplace_back([&, i] { answers[i] = select("SELECT * FROM pragma_foreign_keys"); });
  }
  for (auto& thread : threads) thread.join();
  for (const auto& answer : answers) EXPECT_EQ(answerOf(answer).dump(), R"([{"foreign_keys":1}])");
}

// The page's SQL reaches no other file and cannot change a pooled connection's safety settings.
TEST_F(Query, StatementsThatReachOtherFilesOrTheSettingsAreRefused) {
  const std::filesystem::path other = directory_.path() / "other.db";
  RawDatabase(other).exec("CREATE TABLE secrets (x); INSERT INTO secrets VALUES ('kept')");
  const std::filesystem::path copy = directory_.path() / "copy.db";
  outside(
      "CREATE TABLE parent (id TEXT PRIMARY KEY); CREATE TABLE child (parent TEXT REFERENCES parent(id));"
      "CREATE TABLE leak (a DEFAULT (fts3_tokenizer('simple')))");
  const std::string denied = "error returned from database: (code: 23) not authorized";
  const struct {
    std::string statement;
    Json values;
    std::string error;
  } cases[] = {
      {"ATTACH DATABASE '" + other.string() + "' AS x", Json::array(), denied},
      {"ATTACH ? AS x", {other.string()}, denied},
      {"DETACH DATABASE temp", Json::array(), denied},
      {"VACUUM INTO '" + copy.string() + "'", Json::array(),
       "error returned from database: (code: 23) authorization denied"},
      {"VACUUM INTO ?", {copy.string()}, "error returned from database: (code: 23) authorization denied"},
      {"PRAGMA writable_schema = ON", Json::array(), denied},
      {"PRAGMA foreign_keys = OFF", Json::array(), denied},
      {"PRAGMA main.foreign_keys(0)", Json::array(), denied},
      {"PRAGMA query_only = ON", Json::array(), denied},
      {"PRAGMA journal_mode = DELETE", Json::array(), denied},
      {"SELECT fts3_tokenizer('simple')", Json::array(),
       "error returned from database: (code: 1) not authorized to use function: fts3_tokenizer"},
      {"SELECT FTS3_TOKENIZER('evil', x'0000000000000000')", Json::array(),
       "error returned from database: (code: 1) not authorized to use function: FTS3_TOKENIZER"},
      {"SELECT load_extension(?)",
       {other.string()},
       "error returned from database: (code: 1) not authorized to use function: load_extension"},
      {"UPDATE sqlite_master SET sql = 'x'", Json::array(),
       "error returned from database: (code: 1) table sqlite_master may not be modified"},
      // A DEFAULT runs without the authorizer, when a row is inserted: SQLite keeps one that another
      // program put in the file from calling it.
      {"INSERT INTO leak DEFAULT VALUES", Json::array(),
       "error returned from database: (code: 1) unsafe use of fts3_tokenizer()"},
  };
  // Many at once, so that every pooled connection meets some of them.
  std::vector<std::thread> threads;
  std::vector<std::string> errors(std::size(cases) * 3);
  for (std::size_t i = 0; i < errors.size(); ++i) {
    threads.emplace_back([&, i] {
      errors[i] = errorOf(execute(cases[i % std::size(cases)].statement, cases[i % std::size(cases)].values));
    });
  }
  for (auto& thread : threads) thread.join();
  for (std::size_t i = 0; i < errors.size(); ++i)
    EXPECT_EQ(errors[i], cases[i % std::size(cases)].error) << cases[i % std::size(cases)].statement;
  // Once more in order on one connection, so each attack's follow-up meets its preparation.
  for (const auto& c : cases) EXPECT_EQ(errorOf(execute(c.statement, c.values)), c.error) << c.statement;
  EXPECT_EQ(RawDatabase(other).scalar("SELECT group_concat(x) FROM secrets"), "kept");
  EXPECT_FALSE(std::filesystem::exists(copy));
  EXPECT_GT(answerOf(commands_.statistics(kScratch)).peakOpen, 1u);

  threads.clear();
  std::vector<Result<Json>> checks(30, Result<Json>::Error("not run"));
  for (std::size_t i = 0; i < checks.size(); ++i) {
    threads.emplace_back([&, i] {
      checks[i] = execute("INSERT INTO child VALUES ('none')");
      if (!checks[i].ok())
        checks[i] = select("SELECT * FROM pragma_foreign_keys, pragma_query_only, pragma_writable_schema");
    });
  }
  for (auto& thread : threads) thread.join();
  for (const auto& check : checks)
    EXPECT_EQ(answerOf(check).dump(), R"([{"foreign_keys":1,"query_only":0,"writable_schema":0}])");
}

// What the interface and its later screens need: reading pragmas, table_info, a plain VACUUM.
TEST_F(Query, ReadingPragmasAndPlainStatementsStayAllowed) {
  outside("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT NOT NULL)");
  EXPECT_EQ(answerOf(select("SELECT name, \"notnull\" FROM pragma_table_info(?) ORDER BY cid", {"t"})).dump(),
            R"([{"name":"id","notnull":0},{"name":"name","notnull":1}])");
  EXPECT_EQ(answerOf(select("PRAGMA table_info('t')")).size(), 2u);
  EXPECT_EQ(answerOf(select("PRAGMA journal_mode")).dump(), R"([{"journal_mode":"wal"}])");
  EXPECT_EQ(answerOf(select("PRAGMA foreign_key_check")).dump(), "[]");
  EXPECT_EQ(answerOf(select("PRAGMA integrity_check(10)")).dump(), R"([{"integrity_check":"ok"}])");
  answerOf(execute("VACUUM"));
  answerOf(execute("INSERT INTO t (name) VALUES ('a'); SELECT 1"));
  EXPECT_EQ(answerOf(select("SELECT lower(name) AS n FROM t")).dump(), R"([{"n":"a"}])");
}

TEST_F(Query, FortyConcurrentSelectsShareAtMostTenConnections) {
  outside("CREATE TABLE numbers (n INTEGER)");
  answerOf(
      execute("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 2000) "
              "INSERT INTO numbers SELECT n FROM c"));
  std::vector<std::thread> threads;
  std::vector<Result<Json>> answers(40, Result<Json>::Error("not run"));
  for (std::size_t i = 0; i < answers.size(); ++i) {
    threads.emplace_back([&, i] {
      answers[i] = select("SELECT SUM(a.n * b.n) % ? AS total FROM numbers a, numbers b WHERE b.n < 50", {1000 + i});
    });
  }
  for (auto& thread : threads) thread.join();
  for (const auto& answer : answers) EXPECT_EQ(answerOf(answer).size(), 1u);
  const PoolStatistics stats = answerOf(commands_.statistics(kScratch));
  EXPECT_LE(stats.peakOpen, 10u);
  EXPECT_EQ(stats.waiting, 0u);
}

// Waited for up to the busy timeout (five seconds unless the options say otherwise).
TEST_F(Query, LockHeldElsewhereIsWaitedForThenAnswersDatabaseIsLocked) {
  SqlCommandSet impatient(optionsFor(directory_.path(), {.busyTimeout = std::chrono::milliseconds(10)}));
  ASSERT_TRUE(impatient.load(kScratch).ok());
  outside("CREATE TABLE t (x)");
  RawDatabase other(directory_.path() / "scratch.db");
  other.exec("BEGIN IMMEDIATE");
  EXPECT_EQ(errorOf(impatient.execute(kScratch, "INSERT INTO t VALUES (1)", Json::array())),
            "error returned from database: (code: 5) database is locked");
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    other.exec("ROLLBACK");
  });
  EXPECT_EQ(answerOf(execute("INSERT INTO t VALUES (2)")), Json::array({1, 1}));
  release.join();
}

// The schema is the migration's and the screens' indexes', and the command set makes its own
// transactions: the page can neither change the one nor leave the other open.
TEST_F(Query, SchemaChangesAndTransactionControlAreRefused) {
  outside(
      "CREATE TABLE t (x); CREATE INDEX t_x ON t (x); CREATE VIEW v AS SELECT x FROM t; "
      "CREATE TRIGGER kept AFTER INSERT ON t BEGIN SELECT 1; END");
  const std::string schema =
      "SELECT type, name, sql FROM sqlite_schema UNION ALL SELECT type, name, sql FROM temp.sqlite_schema";
  const std::string before = answerOf(select(schema)).dump();
  for (const char* statement : {
           "CREATE TRIGGER t_insert AFTER INSERT ON t BEGIN DELETE FROM t; END",
           "CREATE TABLE u (x)",
           "CREATE TABLE IF NOT EXISTS t (x)",
           "CREATE INDEX t_y ON t (x DESC)",
           "CREATE VIEW w AS SELECT 1",
           "CREATE VIRTUAL TABLE f USING fts5(x)",
           "CREATE TEMP TABLE u (x)",
           "CREATE TEMP VIEW t AS SELECT 1 AS x",
           "CREATE TEMP TRIGGER t_insert AFTER INSERT ON main.t BEGIN DELETE FROM main.t; END",
           "DROP INDEX t_x",
           "DROP VIEW v",
           "DROP TRIGGER kept",
           "DROP TABLE t",
           "ALTER TABLE t RENAME TO u",
           "ALTER TABLE t RENAME COLUMN x TO y",
           "ALTER TABLE t ADD COLUMN y",
           "ATTACH '' AS x",
           "ATTACH ':memory:' AS x",
           "BEGIN",
           "BEGIN IMMEDIATE",
           "BEGIN EXCLUSIVE TRANSACTION",
           "COMMIT",
           "END",
           "ROLLBACK",
           "SAVEPOINT s",
           "RELEASE s",
           "ROLLBACK TO s",
           "INSERT INTO t VALUES (1); COMMIT; BEGIN",
       }) {
    EXPECT_EQ(errorOf(execute(statement)), "error returned from database: (code: 23) not authorized") << statement;
  }
  EXPECT_EQ(answerOf(select(schema)).dump(), before);
  // No connection holds a lock or a write: another program writes at once.
  RawDatabase other(directory_.path() / "scratch.db");
  other.exec("INSERT INTO t VALUES (2)");
  EXPECT_EQ(other.scalar("SELECT group_concat(x) FROM t"), "2");
}

// The planner's statistics steer every query of every screen, and ANALYZE makes their table when
// it is missing: the page neither gathers them nor has SQLite gather them for it.
TEST_F(Query, PlannerStatisticsAreNotThePages) {
  const std::string denied = "error returned from database: (code: 23) not authorized";
  const std::string statisticsTables = "SELECT name FROM sqlite_schema WHERE name LIKE 'sqlite_stat%'";
  outside("CREATE TABLE t (x); CREATE INDEX t_x ON t (x); INSERT INTO t VALUES (1), (2)");
  answerOf(select("SELECT x FROM t WHERE x = 1"));
  EXPECT_EQ(errorOf(execute("PRAGMA optimize")), denied);
  EXPECT_EQ(answerOf(select(statisticsTables)), Json::array());
  // Statistics made by another program keep their figures.
  outside("ANALYZE; INSERT INTO t VALUES (3)");
  const std::string figures = answerOf(select("SELECT * FROM sqlite_stat1")).dump();
  for (const char* statement :
       {"ANALYZE", "ANALYZE t", "ANALYZE main.t_x", "PRAGMA optimize", "PRAGMA main.optimize"}) {
    EXPECT_EQ(errorOf(execute(statement)), denied) << statement;
  }
  EXPECT_EQ(answerOf(select("SELECT * FROM sqlite_stat1")).dump(), figures);
}

// SQLite's own memory has one bound for the whole process. The tests set a small one, and lift it
// after; the connection's mark tells whether a later statement runs on the same connection.
class HeapLimit : public ::testing::Test {
 protected:
  static constexpr std::int64_t kLimit = std::int64_t{32} << 20;

  void SetUp() override {
    ASSERT_TRUE(limitSqliteHeap(kLimit).ok());
    sqlite3_memory_highwater(1);
    ASSERT_TRUE(commands_.load(kScratch).ok());
    markConnection(commands_, directory_.path());
    outside(directory_.path(), "CREATE TABLE big (t)");
  }
  void TearDown() override {
    EXPECT_LE(sqlite3_memory_highwater(0), kLimit);
    ASSERT_TRUE(limitSqliteHeap(0).ok());
  }

  Result<Json> select(const std::string& query) { return rowsOf(commands_.select(kScratch, query, Json::array())); }

  TemporaryDirectory directory_;
  SqlCommandSet commands_{optionsFor(directory_.path(), {.maxConnections = 1})};
};

TEST_F(HeapLimit, StatementNeedingMoreIsRefusedAndItsConnectionGoesOn) {
  // The zeros are made as 20 MB of text, which replace() then copies whole: 40 MB at once.
  EXPECT_EQ(errorOf(select("SELECT length(replace(zeroblob(20000000), x'00', 'ab')) AS n")),
            "error returned from database: (code: 7) out of memory");
  EXPECT_EQ(answerOf(select("SELECT length(randomblob(10000000)) AS n")).dump(), R"([{"n":10000000}])");
  EXPECT_TRUE(onMarkedConnection(commands_));
}

// Statements over twice the bound of data, whose sorts and temporary tables spill to files.
struct HeavyCase {
  std::string what;
  std::string write;                     // run first, when not empty
  std::optional<SupportingIndex> index;  // made by a load after the write
  std::string query;
  std::string answer;
};
void PrintTo(const HeavyCase& c, std::ostream* os) { *os << c.what; }

class HeavyWork : public HeapLimit, public ::testing::WithParamInterface<HeavyCase> {};

TEST_P(HeavyWork, AnswersWithinTheBound) {
  if (!GetParam().write.empty()) answerOf(commands_.execute(kScratch, GetParam().write, Json::array()));
  if (GetParam().index) {
    commands_.registerIndexes(kScratch, {*GetParam().index});
    ASSERT_TRUE(commands_.load(kScratch).ok());
  }
  EXPECT_EQ(answerOf(select(GetParam().query)).dump(), GetParam().answer);
}

const std::string kRows = "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < 300000) ";

INSTANTIATE_TEST_SUITE_P(
    SpillingToFiles, HeavyWork,
    ::testing::Values(
        HeavyCase{"distinct", "", std::nullopt, kRows + "SELECT count(DISTINCT printf('%0200d', i)) AS n FROM g",
                  R"([{"n":300000}])"},
        HeavyCase{"sort", "", std::nullopt,
                  kRows + "SELECT sum(length(t)) AS n FROM (SELECT printf('%0200d', i) AS t FROM g ORDER BY t DESC "
                          "LIMIT 300000)",
                  R"([{"n":60000000}])"},
        HeavyCase{"index", kRows + "INSERT INTO big SELECT printf('%0200d', i) FROM g",
                  SupportingIndex{"big_t", "big (t)"}, "SELECT count(*) AS n FROM big INDEXED BY big_t WHERE t > ''",
                  R"([{"n":300000}])"}),
    [](const auto& info) { return info.param.what; });

TEST_F(Query, NewLoadReplacesThePoolAndClosesTheOldOne) {
  SqlCommandSet single(optionsFor(directory_.path(), {.maxConnections = 1}));
  ASSERT_TRUE(single.load(kScratch).ok());
  markConnection(single, directory_.path());
  ASSERT_TRUE(onMarkedConnection(single));
  ASSERT_TRUE(single.load(kScratch).ok());
  EXPECT_FALSE(onMarkedConnection(single));
  EXPECT_EQ(answerOf(single.statistics(kScratch)).open, 1u);
}

TEST_F(Query, CloseRemovesThePool) {
  EXPECT_EQ(errorOf(commands_.close("sqlite:other.db")), "database sqlite:other.db not loaded");
  EXPECT_EQ(answerOf(commands_.close(kScratch)), true);
  EXPECT_EQ(errorOf(select("SELECT 1")), "database sqlite:scratch.db not loaded");
}

TEST_F(Query, InterruptStopsRunningStatementsAndEveryLaterOne) {
  std::vector<std::thread> threads;
  std::vector<std::string> errors(3);
  for (std::size_t i = 0; i < errors.size(); ++i) {
    threads.emplace_back([&, i] {
      errors[i] =
          errorOf(select("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c"));
    });
  }
  while (answerOf(commands_.statistics(kScratch)).idle > 0 || answerOf(commands_.statistics(kScratch)).open < 3) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  commands_.interruptAll();
  for (auto& thread : threads) thread.join();
  for (const auto& error : errors) EXPECT_EQ(error, "error returned from database: (code: 9) interrupted");
  EXPECT_EQ(errorOf(select("SELECT 1")), "error returned from database: (code: 9) interrupted");
}

// At exit nothing may wait on: neither a statement waiting for another program's lock, which
// would wait an hour here, nor a request queued for a connection that the flag's rise frees.
TEST_F(Query, InterruptEndsWaitsForALockAndForAConnection) {
  SqlCommandSet single(optionsFor(directory_.path(), {.maxConnections = 1, .busyTimeout = std::chrono::hours(1)}));
  ASSERT_TRUE(single.load(kScratch).ok());
  outside("CREATE TABLE t (x)");
  RawDatabase other(directory_.path() / "scratch.db");
  other.exec("BEGIN IMMEDIATE");
  const auto waitUntil = [&](auto holds) {
    while (!holds(answerOf(single.statistics(kScratch)))) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  };
  std::string lockWaiter, connectionWaiter;
  std::thread inserting(
      [&] { lockWaiter = errorOf(single.execute(kScratch, "INSERT INTO t VALUES (1)", Json::array())); });
  waitUntil([](const PoolStatistics& s) { return s.open == 1 && s.idle == 0; });
  std::thread selecting([&] { connectionWaiter = errorOf(single.select(kScratch, "SELECT 1", Json::array())); });
  waitUntil([](const PoolStatistics& s) { return s.waiting == 1; });
  // Holding the connection does not yet mean waiting for the lock: give the insert time to reach
  // the wait. Should the flag still come first, the insert is turned away before it runs.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  single.interruptAll();
  inserting.join();
  selecting.join();
  EXPECT_THAT(lockWaiter, ::testing::AnyOf("error returned from database: (code: 5) database is locked",
                                           "error returned from database: (code: 9) interrupted"));
  EXPECT_EQ(connectionWaiter, "error returned from database: (code: 9) interrupted");
  other.exec("COMMIT");
  EXPECT_EQ(other.scalar("SELECT count(*) FROM t"), "0");
}

// Connections age by an injected clock: a connection idle too long, or open too long, is replaced.
class Ageing : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(commands_.load(kScratch).ok());
    markConnection(commands_, directory_.path());
  }
  bool sameConnection() { return onMarkedConnection(commands_); }

  TemporaryDirectory directory_;
  std::atomic<std::int64_t> seconds_{0};
  SqlCommandSet commands_{optionsFor(directory_.path(), {.maxConnections = 1, .clock = [this] {
                                                           return std::chrono::steady_clock::time_point(
                                                               std::chrono::seconds(seconds_.load()));
                                                         }})};
};

TEST_F(Ageing, IdleConnectionIsClosedAfterTenMinutes) {
  seconds_ = 599;
  EXPECT_TRUE(sameConnection());
  seconds_ = 599 + 600;
  EXPECT_FALSE(sameConnection());
}

TEST_F(Ageing, BusyConnectionIsRetiredAfterHalfAnHour) {
  for (std::int64_t t : {500, 1000, 1500, 1799}) {
    seconds_ = t;
    EXPECT_TRUE(sameConnection()) << t;
  }
  seconds_ = 1800;
  EXPECT_FALSE(sameConnection());
}

}  // namespace
}  // namespace sql::testing
