// Statements on the bare SQLite C API, for the scripted benchmarks: reads a JSON array of
// {"sql", "values"} from standard input, runs them one after another on one connection (prepare,
// bind, step through every row reading every value, finalize) `runs` times after one warm-up, and
// prints {"runs_ms": [...]} with the time of each run. Given a CSV layout, the one statement is an
// export instead: each run steps its rows and writes them, line by line as the interface writes
// them, through a buffer into the output file, flushed to the disk before the run ends. The
// layout: {"header": [titles...], "fields": [{"column": <result column name>, "amount": <bool>}...]}.
//
//   bare-sql <database file> <runs> [<csv layout file> <output file>] < statements.json
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "csv_text.h"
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

struct CsvField {
  int column;
  bool amount;
};

// The CSV file of the one statement: the header line, then a line per row, CRLF between lines.
std::size_t exportCsv(sqlite3* db, const Json& statements, const Json& layout, const char* path) {
  if (statements.size() != 1) fail("a CSV export is one statement", nullptr);
  const std::string& sql = statements[0].at("sql").get_ref<const std::string&>();
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) fail(sql, db);
  int index = 1;
  for (const Json& value : statements[0].at("values")) bind(statement, index++, value, db);
  std::vector<CsvField> fields;
  for (const Json& field : layout.at("fields")) {
    const std::string& name = field.at("column").get_ref<const std::string&>();
    int column = 0;
    while (column < sqlite3_column_count(statement) && name != sqlite3_column_name(statement, column)) ++column;
    if (column == sqlite3_column_count(statement)) fail("no column " + name, nullptr);
    fields.push_back({column, field.at("amount").get<bool>()});
  }
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) fail(std::string("cannot write ") + path, nullptr);
  std::string buffer;
  std::size_t bytes = 0;
  const auto flush = [&] {
    if (std::fwrite(buffer.data(), 1, buffer.size(), file) != buffer.size())
      fail(std::string("cannot write ") + path, nullptr);
    bytes += buffer.size();
    buffer.clear();
  };
  for (const Json& title : layout.at("header")) {
    if (!buffer.empty()) buffer += ',';
    appendCsvText(buffer, title.get_ref<const std::string&>());
  }
  int rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    buffer += "\r\n";
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) buffer += ',';
      appendCsvValue(buffer, statement, fields[i].column, fields[i].amount);
    }
    if (buffer.size() >= std::size_t{1} << 16) flush();
  }
  if (rc != SQLITE_DONE) fail(sql, db);
  sqlite3_finalize(statement);
  flush();
  if (std::fflush(file) != 0 || fsync(fileno(file)) != 0 || std::fclose(file) != 0) {
    fail(std::string("cannot write ") + path, nullptr);
  }
  return bytes;
}

std::string readAll(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) fail(std::string("cannot read ") + path, nullptr);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr,
                 "usage: bare-sql <database file> <runs> [<csv layout file> <output file>] < statements.json\n");
    return 2;
  }
  const int runs = std::atoi(argv[2]);
  const Json layout = argc == 5 ? Json::parse(readAll(argv[3])) : Json();
  const Json statements = Json::parse(std::cin);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) fail("open", db);
  const auto runOnce = [&] { return argc == 5 ? exportCsv(db, statements, layout, argv[4]) : run(db, statements); };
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
