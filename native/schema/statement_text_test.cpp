/*
 * Checks the text reading of statement_text.h against SQLite itself. parameterCount must give the
 * count that sqlite3_bind_parameter_count gives for the same prepared statement. statementEnd must
 * find the ";" that closes the first statement, passing over strings, quoted names, comments and a
 * trigger's body.
 */
#include "schema/statement_text.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace sql {
namespace {

// Statements whose placeholders SQLite itself counts: the text reading must agree with it.
class ParameterCount : public ::testing::TestWithParam<std::string> {};

TEST_P(ParameterCount, AgreesWithSqlite) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  // The quoted column names "?x", [:y] and `@z` look like placeholders, so the cases can use them
  // and show that only unquoted placeholders count.
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t (a, b, c, \"?x\", [:y], `@z`)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, GetParam().c_str(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  EXPECT_EQ(parameterCount(GetParam()), static_cast<std::size_t>(sqlite3_bind_parameter_count(statement)));
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

// "SELECT 1; SELECT ?, ?" must count 0: parameterCount stops at the first ";", and
// sqlite3_prepare_v2 prepares only the first statement. "SELECT ?2, ?, ?1" gives 2, then 3, then
// max(3, 1) = 3.
INSTANTIATE_TEST_SUITE_P(Statements, ParameterCount,
                         ::testing::Values("SELECT 1", "INSERT INTO t (a, b) VALUES (?, ?)",
                                           "UPDATE t SET a = ?3 WHERE b = ?", "SELECT ?2, ?, ?1",
                                           "SELECT :a, @a, $a, :a, #a", "SELECT :a, ?, :b, ?1",
                                           "SELECT $a::b(cd), $x(y), $a::b(cd)", "SELECT a AS x$y, ? FROM t",
                                           "SELECT '?', \"?x\", [:y], `@z`, 'it''s ?' FROM t WHERE a = ?",
                                           "SELECT ? -- a comment with ? and :x\n, /* ? :y */ ?", "SELECT x'3f3a', ?",
                                           "SELECT :n1, :n1, :N1", "SELECT ?1, ?1, ?1", "SELECT 1; SELECT ?, ?"));

struct EndCase {
  std::string text;
  std::size_t end;  // where the first statement ends
};

TEST(StatementEnd, FindsTheSemicolonThatEndsTheStatement) {
  const std::string trigger = "CREATE TRIGGER g AFTER INSERT ON t BEGIN UPDATE t SET a = 1; DELETE FROM t; END;";
  // In the trigger, sqlite3_complete is false at the ";" after "SET a = 1" and after "FROM t", so
  // the end is one past the ";" after END, which is trigger.size().
  for (const EndCase& c : {EndCase{"INSERT INTO u VALUES (?); SELECT 2", 25}, EndCase{"SELECT ';', \";\" ; x", 17},
                           EndCase{"SELECT 1 -- ;\n; x", 15}, EndCase{"SELECT /* ; */ 1; x", 17},
                           EndCase{"SELECT 1", 8}, EndCase{trigger + " SELECT 1", trigger.size()}}) {
    EXPECT_EQ(statementEnd(c.text, 0), c.end) << c.text;
  }
  // From offset 10 the scan starts at the second statement, whose ";" sits at 18, so the answer is
  // 19.
  EXPECT_EQ(statementEnd("SELECT 1; SELECT 2; x", 10), 19u);
}

}  // namespace
}  // namespace sql
