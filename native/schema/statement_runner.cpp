#include "schema/statement_runner.h"

#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "schema/database_error.h"
#include "schema/row_decoding.h"
#include "schema/value_binding.h"

namespace sql {
namespace {

using RowSink = std::function<void(sqlite3_stmt*, const std::vector<std::string>&)>;

struct Finalize {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

const char* skipSpace(const char* p, const char* end) {
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')) {
    ++p;
  }
  return p;
}

Statement prepare(sqlite3* db, const char* begin, const char* end, const char** tail, int* rc) {
  sqlite3_stmt* raw = nullptr;
  *rc = sqlite3_prepare_v2(db, begin, static_cast<int>(end - begin), &raw, tail);
  return Statement(raw);
}

// Whether nothing but blanks and comments follows. Text that fails to prepare (it may need a
// table that an earlier statement creates) counts as another statement.
bool onlyCommentsLeft(sqlite3* db, const char* p, const char* end) {
  p = skipSpace(p, end);
  if (p == end) return true;
  const char* tail = nullptr;
  int rc = SQLITE_OK;
  Statement next = prepare(db, p, end, &tail, &rc);
  return rc == SQLITE_OK && next == nullptr;
}

std::string countMismatch(bool atLeast, std::size_t expected, std::size_t got) {
  return std::string("expected ") + (atLeast ? "at least " : "") + std::to_string(expected) +
         (expected == 1 ? " parameter value, got " : " parameter values, got ") +
         std::to_string(got);
}

Result<std::uint64_t> runStatements(sqlite3* db, std::string_view query, const Json& values,
                                    const RowSink* sink) {
  using R = Result<std::uint64_t>;
  static const Json kNoValues = Json::array();
  const Json& params = values.is_null() ? kNoValues : values;
  if (!params.is_array()) {
    return R::Error(std::string("values must be an array, not ") + params.type_name());
  }
  if (query.size() > static_cast<std::size_t>(INT_MAX)) return R::Error("query text is too long");
  const char* next = query.data();
  const char* const end = query.data() + query.size();
  std::size_t used = 0;
  std::uint64_t changed = 0;
  while ((next = skipSpace(next, end)) != end) {
    int rc = SQLITE_OK;
    Statement statement = prepare(db, next, end, &next, &rc);
    if (rc != SQLITE_OK) return R::Error(databaseError(db));
    if (statement == nullptr) continue;  // a comment
    const auto wanted = static_cast<std::size_t>(sqlite3_bind_parameter_count(statement.get()));
    const bool last = onlyCommentsLeft(db, next, end);
    if (used + wanted > params.size() || (last && used + wanted != params.size())) {
      return R::Error(countMismatch(!last, used + wanted, params.size()));
    }
    if (bindValues(statement.get(), params, used, wanted) != SQLITE_OK) {
      return R::Error(databaseError(db));
    }
    used += wanted;
    const std::vector<std::string> names = sink ? columnNames(statement.get()) : std::vector<std::string>();
    const sqlite3_int64 before = sqlite3_total_changes64(db);
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
      if (sink) (*sink)(statement.get(), names);
    }
    if (rc != SQLITE_DONE) return R::Error(databaseError(db));
    // sqlite3_changes64 keeps the count of the last INSERT, UPDATE or DELETE, so it only counts
    // for a statement that changed something.
    if (sqlite3_total_changes64(db) != before) changed += static_cast<std::uint64_t>(sqlite3_changes64(db));
    if (last) break;
  }
  if (used != params.size()) return R::Error(countMismatch(false, used, params.size()));
  return R::Ok(changed);
}

}  // namespace

Result<Json> selectRows(sqlite3* db, std::string_view query, const Json& values) {
  Json rows = Json::array();
  const RowSink sink = [&](sqlite3_stmt* statement, const std::vector<std::string>& names) {
    rows.push_back(decodeRow(statement, names));
  };
  auto run = runStatements(db, query, values, &sink);
  if (!run.ok()) return Result<Json>::Error(run.error());
  return Result<Json>::Ok(std::move(rows));
}

Result<Json> executeStatements(sqlite3* db, std::string_view query, const Json& values) {
  auto run = runStatements(db, query, values, nullptr);
  if (!run.ok()) return Result<Json>::Error(run.error());
  return Result<Json>::Ok(Json::array({run.value(), static_cast<std::int64_t>(sqlite3_last_insert_rowid(db))}));
}

}  // namespace sql
