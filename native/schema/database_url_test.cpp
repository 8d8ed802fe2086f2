/*
 * Checks databaseFileName against names that must pass unchanged and inputs that must fail with
 * the whole URL echoed in the error.
 */
#include "schema/database_url.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sql {
namespace {

TEST(DatabaseUrl, PlainFileNamesAreAccepted) {
  // The accepted names include spaces inside, a colon, non-ASCII letters, single dots, and
  // side-file suffixes that do not end the name.
  for (const std::string url :
       {"sqlite:brellin.db", "sqlite:other file.db", "sqlite:a.b.c", "sqlite:.hidden", "sqlite:Zoë's.db", "sqlite:x:y",
        "sqlite:brellin.db-wal.db", "sqlite:wal", "sqlite:in between.db"}) {
    auto name = databaseFileName(url);
    ASSERT_TRUE(name.ok()) << url;
    // substr(7) drops the seven characters of "sqlite:", so the answer must be the rest,
    // unchanged.
    EXPECT_EQ(name.value(), url.substr(7));
  }
}

TEST(DatabaseUrl, AnythingElseIsRefused) {
  using namespace std::string_literals;
  // The `s` literal keeps the embedded NUL in "sqlite:a\0b"; a plain C string would stop at
  // "sqlite:a".
  for (const std::string& url : std::vector<std::string>{
           "", "sqlite:", "sqlite", "brellin.db", "SQLITE:brellin.db", "mysql:brellin.db", "sqlite:/etc/passwd",
           "sqlite://brellin.db", "sqlite:../brellin.db", "sqlite:..", "sqlite:a/b.db", "sqlite:a..b", "sqlite:a\0b"s,
           // SQLite's side files of a database, and names that read as URLs or
           // differ from the file only by blanks.
           "sqlite:brellin.db-wal", "sqlite:brellin.db-shm", "sqlite:brellin.db-journal", "sqlite: brellin.db",
           "sqlite:brellin.db ", "sqlite:brellin.db\n", "sqlite:\tbrellin.db", "sqlite:brellin.db#x",
           "sqlite:brellin.db?mode=ro", "sqlite:#"}) {
    auto name = databaseFileName(url);
    ASSERT_FALSE(name.ok()) << url;
    EXPECT_EQ(name.error(), "invalid connection url: " + url);
  }
}

}  // namespace
}  // namespace sql
