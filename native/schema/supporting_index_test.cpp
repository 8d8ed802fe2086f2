/*
 * Checks that a load adds the screens' indexes to a file that an older program made with only the
 * migrations, and leaves the migrations' schema, their schema_migrations record and the rows as
 * they were. The fixture starts command sets whose warnings it gathers. It reads the file through
 * its own RawDatabase connection, so each check sees what is committed on disk. The parameterised
 * cases keep the indexes from being made, by holding the write lock elsewhere or by spoiling the
 * invoices table's first page. Loads must still succeed, the failure must be warned once, and a
 * later load must try again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "schema/test_support.h"
#include "screen_indexes.h"

namespace sql::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

class SupportingIndexes : public ::testing::Test {
 protected:
  std::filesystem::path databaseFile() const { return directory_.path() / "brellin.db"; }

  // A start of the program as it is now: the migrations and the screens' indexes.
  std::unique_ptr<SqlCommandSet> start(PoolOptions pool = {}) {
    SqlCommandSetOptions options = optionsFor(directory_.path(), std::move(pool));
    // Gathering the warnings lets the tests count them: none on a clean load, and exactly one for
    // a hindrance that lasts over two loads.
    options.warn = [this](const std::string& text) { warnings_.push_back(text); };
    auto commands = std::make_unique<SqlCommandSet>(std::move(options));
    brellin_lib::registerDatabase(*commands);
    return commands;
  }

  // What a program that knows only the migrations makes of the file, with one invoice in it.
  void startAnOlderProgram() {
    // This command set registers only the migrations, so its load makes the tables but none of the
    // screen indexes.
    auto older = productCommandSet(directory_.path());
    ASSERT_TRUE(older->load(kUrl).ok());
    for (const char* statement :
         {"INSERT INTO contacts (id, display_name, created_at, updated_at) VALUES ('c1', 'Thandi', 'n', 'n')",
          "INSERT INTO invoices (id, number, issue_date, due_date, contact_id, created_at, updated_at) "
          "VALUES ('i1', 'INV-0001', '2024-01-01', '2024-01-31', 'c1', 'n', 'n')"}) {
      ASSERT_TRUE(older->execute(kUrl, statement, Json::array()).ok()) << statement;
    }
  }

  // The rows of `query` on the file, read from outside, one text a row.
  std::vector<std::string> read(const std::string& query) {
    RawDatabase raw(databaseFile());
    std::vector<std::string> rows;
    // group_concat with char(10) joins every row's column "line" into one text, which is then
    // split at the newlines. So each query must name its column "line", and no rows give "" and so
    // an empty vector.
    const std::string all = raw.scalar("SELECT group_concat(line, char(10)) FROM (" + query + ")");
    std::stringstream lines(all);
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    return rows;
  }

  static std::string screenIndexNames() {
    std::string names;
    // For two indexes named a and b this builds "('a', 'b')", ready for the IN and NOT IN filters.
    for (const auto& index : brellin_lib::screenIndexes()) names += (names.empty() ? "'" : ", '") + index.name + "'";
    return "(" + names + ")";
  }

  std::vector<std::string> schemaWithoutScreenIndexes() {
    return read(
        "SELECT type || ' ' || name || ' ' || tbl_name || ' ' || COALESCE(sql, '') AS line FROM sqlite_schema "
        "WHERE name NOT IN " +
        screenIndexNames() + " ORDER BY name");
  }

  std::vector<std::string> screenIndexesInFile() {
    return read("SELECT name || ': ' || sql AS line FROM sqlite_schema WHERE name IN " + screenIndexNames() +
                " ORDER BY name");
  }

  static std::vector<std::string> expectedScreenIndexes() {
    std::vector<std::string> expected;
    for (const auto& index : brellin_lib::screenIndexes()) {
      expected.push_back(index.name + ": CREATE INDEX " + index.name + " ON " + index.definition);
    }
    // Sorted to match the ORDER BY name of screenIndexesInFile, so the two vectors compare element
    // by element.
    std::sort(expected.begin(), expected.end());
    return expected;
  }

  TemporaryDirectory directory_;
  std::vector<std::string> warnings_;
};

// A file that an older program made gains the indexes at the next load; the migrations' schema,
// their record and the rows stay exactly as they were.
TEST_F(SupportingIndexes, AreAddedBesideTheMigrationsSchemaWhichStaysAsItWas) {
  startAnOlderProgram();
  const auto schema = schemaWithoutScreenIndexes();
  const std::string migrationsRecord =
      "SELECT version || ' ' || description || ' ' || installed_on || ' ' || success || ' ' || "
      "hex(checksum) || ' ' || execution_time AS line FROM schema_migrations";
  const auto record = read(migrationsRecord);
  // The older program's file must start without any screen index, or the test would not show the
  // load adding them.
  ASSERT_TRUE(screenIndexesInFile().empty());

  auto commands = start();
  ASSERT_EQ(answerOf(commands->load(kUrl)), kUrl);

  EXPECT_EQ(screenIndexesInFile(), expectedScreenIndexes());
  EXPECT_EQ(schemaWithoutScreenIndexes(), schema);
  EXPECT_EQ(read(migrationsRecord), record);
  EXPECT_THAT(read("SELECT number AS line FROM invoices"), ElementsAre("INV-0001"));
  EXPECT_TRUE(warnings_.empty());
}

// Something that keeps the indexes from being made, and what takes it away again (nothing, for
// what stays).
struct HindranceCase {
  std::string name;
  std::function<std::function<void()>(const std::filesystem::path& file)> hinder;
  std::string warning;
};
void PrintTo(const HindranceCase& c, std::ostream* os) { *os << c.name; }

class Hindrance : public SupportingIndexes, public ::testing::WithParamInterface<HindranceCase> {};

// The file opens all the same; the first failure is told once, and every later load tries again.
TEST_P(Hindrance, FailsNoLoadIsToldOnceAndIsRetriedAtTheNextLoad) {
  startAnOlderProgram();
  std::function<void()> mend = GetParam().hinder(databaseFile());
  // A short busy timeout makes the held write lock fail the index creation soon, rather than after
  // a long wait.
  auto commands = start({.busyTimeout = std::chrono::milliseconds(20)});
  // The second load meets the same hindrance, and the warning count checked below must still be
  // one.
  for (int load = 0; load < 2; ++load) {
    EXPECT_EQ(answerOf(commands->load(kUrl)), kUrl);
    EXPECT_EQ(answerOf(commands->select(kUrl, "SELECT COUNT(*) AS n FROM contacts", Json::array())),
              Json::parse(R"([{"n": 1}])"));
  }
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_THAT(warnings_[0], StartsWith("sqlite:brellin.db: could not make the index idx_invoice_list: "
                                       "error returned from database: " +
                                       GetParam().warning + ";"));
  EXPECT_TRUE(screenIndexesInFile().empty());
  // The damaged table has no mend, so its case ends here; only the held lock can be taken away.
  if (!mend) return;
  mend();
  EXPECT_EQ(answerOf(commands->load(kUrl)), kUrl);
  EXPECT_EQ(screenIndexesInFile(), expectedScreenIndexes());
  // After the mend, the next load makes the indexes without another warning.
  EXPECT_EQ(warnings_.size(), 1u);
}

// Overwrites the first page of the invoices table, which the first index reads.
std::function<void()> spoilTheInvoicesTable(const std::filesystem::path& file) {
  int root = 0, pageSize = 0;
  {
    RawDatabase raw(file);
    root = std::stoi(raw.scalar("SELECT rootpage FROM sqlite_schema WHERE name = 'invoices'"));
    pageSize = std::stoi(raw.scalar("PRAGMA page_size"));
    // Truncating the checkpoint moves every committed page into the main file and empties the WAL,
    // so the bytes written below are the ones the next reader sees.
    raw.exec("PRAGMA wal_checkpoint(TRUNCATE)");
  }
  std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
  // Pages are numbered from 1. With root 3 and a page size of 4096, for example, the write starts
  // at byte 8192.
  bytes.seekp(static_cast<std::streamoff>(root - 1) * pageSize);
  const std::string junk(pageSize, '\x5a');
  bytes.write(junk.data(), pageSize);
  return nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    SupportingIndexes, Hindrance,
    ::testing::Values(HindranceCase{"WriteLockHeldElsewhere",
                                    [](const std::filesystem::path& file) -> std::function<void()> {
                                      // The shared pointer keeps the connection, and its lock,
                                      // alive inside the returned mend until the mend rolls back.
                                      auto holder = std::make_shared<RawDatabase>(file);
                                      holder->exec("BEGIN IMMEDIATE");
                                      return [holder] { holder->exec("ROLLBACK"); };
                                    },
                                    "(code: 5) database is locked"},
                      HindranceCase{"DamagedTable", spoilTheInvoicesTable,
                                    "(code: 11) database disk image is malformed"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace sql::testing
