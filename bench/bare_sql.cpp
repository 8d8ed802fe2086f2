// Statements on the bare SQLite C API, for the scripted benchmarks: reads a JSON array of
// {"sql", "values"} from standard input, runs them one after another on one connection (prepare,
// bind, step through every row reading every value, finalize) `runs` times after one warm-up, and
// prints {"runs_ms": [...]} with the time of each run. Given a file of bytes, each run then also
// writes those bytes, read beforehand, as the whole of the output file (a program's export: the
// rows read, then the file written).
//
//   bare-sql <database file> <runs> [<bytes> <output file>] < statements.json
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "read_row.h"

namespace {

using Json = nlohmann::json;

[[noreturn]] void fail(const std::string& what, sqlite3* db) {
  std::fprintf(stderr, "bare-sql: %s: %s\n", what.c_str(), db ? sqlite3_errmsg(db) : "");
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

std::string readAll(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) fail(std::string("cannot read ") + path, nullptr);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

void writeAll(const char* path, const std::string& bytes) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
    fail(std::string("cannot write ") + path, nullptr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: bare-sql <database file> <runs> [<bytes> <output file>] < statements.json\n");
    return 2;
  }
  const int runs = std::atoi(argv[2]);
  const std::string bytes = argc == 5 ? readAll(argv[3]) : std::string();
  const Json statements = Json::parse(std::cin);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) fail("open", db);
  const auto runOnce = [&] {
    const std::size_t sink = run(db, statements);
    if (argc == 5) writeAll(argv[4], bytes);
    return sink;
  };
  volatile std::size_t sink = runOnce();  // warm-up: the file in the page cache
  Json times = Json::array();
  for (int i = 0; i < runs; ++i) {
    const auto started = std::chrono::steady_clock::now();
    sink = sink + runOnce();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
  }
  sqlite3_close(db);
  std::cout << Json{{"runs_ms", times}}.dump() << '\n';
  return 0;
}
