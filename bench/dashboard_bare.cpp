// The dashboard's statements on the bare SQLite C API, for bench/dashboard.bench.mjs: reads a JSON
// array of {"sql", "values"} from standard input, runs them one after another on one connection
// (prepare, bind, step through every row reading every value, finalize) `runs` times after one
// warm-up, and prints {"runs_ms": [...]} with the time of each run.
//
//   dashboard-bare-sql <database file> <runs> < statements.json
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "read_row.h"

namespace {

using Json = nlohmann::json;

[[noreturn]] void fail(const std::string& what, sqlite3* db) {
  std::fprintf(stderr, "dashboard-bare-sql: %s: %s\n", what.c_str(), db ? sqlite3_errmsg(db) : "");
  std::exit(1);
}

void bind(sqlite3_stmt* statement, int index, const Json& value, sqlite3* db) {
  int rc = SQLITE_OK;
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    rc = sqlite3_bind_text(statement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  } else if (value.is_number()) {
    rc = sqlite3_bind_double(statement, index, value.get<double>());
  } else {
    rc = sqlite3_bind_null(statement, index);
  }
  if (rc != SQLITE_OK) fail("bind", db);
}

std::size_t run(sqlite3* db, const Json& statements) {
  std::size_t sink = 0;
  for (const Json& entry : statements) {
    const std::string& sql = entry.at("sql").get_ref<const std::string&>();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) fail(sql, db);
    int index = 1;
    for (const Json& value : entry.at("values")) bind(statement, index++, value, db);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) sink += readRow(statement);
    if (rc != SQLITE_DONE) fail(sql, db);
    sqlite3_finalize(statement);
  }
  return sink;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: dashboard-bare-sql <database file> <runs> < statements.json\n");
    return 2;
  }
  const int runs = std::atoi(argv[2]);
  const Json statements = Json::parse(std::cin);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) fail("open", db);
  volatile std::size_t sink = run(db, statements);  // warm-up: the file in the page cache
  Json times = Json::array();
  for (int i = 0; i < runs; ++i) {
    const auto started = std::chrono::steady_clock::now();
    sink = sink + run(db, statements);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
  }
  sqlite3_close(db);
  std::cout << Json{{"runs_ms", times}}.dump() << '\n';
  return 0;
}
