#pragma once

// Helpers shared by the command set's tests: a temporary configuration directory, command sets
// rooted in it, and a bare SQLite handle for preparing or inspecting files behind their back.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>

#include "migrations.h"
#include "schema/sql_command_set.h"

namespace sql::testing {

class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvex-sql-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TemporaryDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline SqlCommandSetOptions optionsFor(std::filesystem::path directory, PoolOptions pool = {}) {
  SqlCommandSetOptions options;
  options.configDirectory = [directory] {
    std::filesystem::create_directories(directory);
    return Result<std::filesystem::path>::Ok(directory);
  };
  options.pool = std::move(pool);
  return options;
}

// A command set whose configuration directory is `directory`, with the product's migrations.
inline std::unique_ptr<SqlCommandSet> productCommandSet(const std::filesystem::path& directory, PoolOptions pool = {}) {
  auto commands = std::make_unique<SqlCommandSet>(optionsFor(directory, std::move(pool)));
  commands->registerMigrations(std::string(brellin_lib::kDatabaseUrl), brellin_lib::databaseMigrations());
  return commands;
}

inline const std::string kUrl(brellin_lib::kDatabaseUrl);

// The answer of a command that must succeed.
template <typename T>
T answerOf(const Result<T>& result) {
  EXPECT_TRUE(result.ok()) << result.error();
  return result.ok() ? result.value() : T();
}

// The rows of a select, read back from their JSON text.
inline Result<Json> rowsOf(Result<Answer> answer) {
  if (!answer.ok()) return Result<Json>::Error(answer.error());
  return Result<Json>::Ok(Json::parse(answer.value().json));
}

// The rows of a select that must succeed.
inline Json answerOf(const Result<Answer>& answer) {
  EXPECT_TRUE(answer.ok()) << answer.error();
  return answer.ok() ? Json::parse(answer.value().json) : Json();
}

// The JSON text of a select that must succeed, as the page receives it.
inline std::string textOf(const Result<Answer>& answer) {
  EXPECT_TRUE(answer.ok()) << answer.error();
  return answer.ok() ? answer.value().json : std::string();
}

// The error text of a command that must fail.
template <typename T>
std::string errorOf(const Result<T>& result) {
  EXPECT_FALSE(result.ok()) << "the command succeeded";
  return result.ok() ? std::string() : result.error();
}

// A plain SQLite connection outside the command set.
class RawDatabase {
 public:
  explicit RawDatabase(const std::filesystem::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK); }
  ~RawDatabase() { sqlite3_close(db_); }
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;

  void exec(const std::string& sql) {
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << sql << ": " << (message ? message : "");
    sqlite3_free(message);
  }
  // The first column of the first row, as text ("" when there is none).
  std::string scalar(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    std::string value;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
    if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr) {
      value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    return value;
  }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace sql::testing
