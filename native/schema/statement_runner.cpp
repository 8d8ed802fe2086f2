#include "schema/statement_runner.h"

#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "schema/database_error.h"
#include "schema/page_guard.h"
#include "schema/row_decoding.h"
#include "schema/value_binding.h"

namespace sql {
namespace {

// Takes each row; an error text stops the run with it.
using RowSink = std::function<std::optional<std::string>(sqlite3_stmt*, const RowLayout&)>;

struct Finalize {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

std::string countMismatch(std::size_t expected, std::size_t got) {
  return "expected " + std::to_string(expected) +
         (expected == 1 ? " parameter value, got " : " parameter values, got ") + std::to_string(got);
}

// Every statement of the text as SQLite itself splits it, prepared before any of them runs, so that
// a call with the wrong number of values runs nothing. The page cannot change the schema, so no
// statement needs one that an earlier statement makes.
Result<std::vector<Statement>> prepareAll(sqlite3* db, std::string_view query) {
  using R = Result<std::vector<Statement>>;
  std::vector<Statement> statements;
  // Given a length that does not end on a NUL, SQLite copies the rest of the text at every
  // statement: a text of many statements would take time of the square of its length. Counting
  // the terminator tells it the text ends there, so it reads the text in place.
  const std::string text(query);
  const char* next = text.c_str();
  const char* const end = next + text.size();
  while (next < end) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (preparePageStatement(db, next, static_cast<int>(end - next) + 1, &raw, &tail) != SQLITE_OK) {
      return R::Error(databaseError(db));
    }
    // SQLite reads a text only up to a NUL: what follows it would never run, and a NUL at the start
    // of the rest leaves the tail where it was.
    if (raw == nullptr && tail == next) return R::Error("query text holds a NUL character");
    if (raw != nullptr) statements.emplace_back(raw);  // none for blanks and comments
    next = tail;
  }
  return R::Ok(std::move(statements));
}

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Runs the statements one after another, each on its share of `params`.
Result<std::uint64_t> runPrepared(sqlite3* db, const std::vector<Statement>& statements, const Json& params,
                                  const RowSink* sink) {
  using R = Result<std::uint64_t>;
  std::size_t used = 0;
  std::uint64_t changed = 0;
  for (const Statement& statement : statements) {
    const auto wanted = static_cast<std::size_t>(sqlite3_bind_parameter_count(statement.get()));
    if (bindValues(statement.get(), params, used, wanted) != SQLITE_OK) return R::Error(databaseError(db));
    used += wanted;
    // The layout is read at the first row: a schema changed by another connection makes the
    // statement again at its first step, with the columns as they now are.
    std::optional<RowLayout> layout;
    const sqlite3_int64 before = sqlite3_total_changes64(db);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
      if (!sink) continue;
      if (!layout) layout.emplace(statement.get());
      if (auto failure = (*sink)(statement.get(), *layout)) return R::Error(std::move(*failure));
    }
    if (rc != SQLITE_DONE) return R::Error(databaseError(db));
    // sqlite3_changes64 keeps the count of the last INSERT, UPDATE or DELETE, so it only counts
    // for a statement that changed something.
    if (sqlite3_total_changes64(db) != before) changed += static_cast<std::uint64_t>(sqlite3_changes64(db));
  }
  return R::Ok(changed);
}

Result<std::uint64_t> runStatements(sqlite3* db, std::string_view query, const Json& values, const RowSink* sink) {
  using R = Result<std::uint64_t>;
  static const Json kNoValues = Json::array();
  const Json& params = values.is_null() ? kNoValues : values;
  if (!params.is_array()) {
    return R::Error(std::string("values must be an array, not ") + params.type_name());
  }
  if (query.size() >= static_cast<std::size_t>(INT_MAX)) return R::Error("query text is too long");
  auto prepared = prepareAll(db, query);
  if (!prepared.ok()) return R::Error(prepared.error());
  const std::vector<Statement>& statements = prepared.value();
  std::size_t expected = 0;
  bool writes = false;
  for (const Statement& statement : statements) {
    expected += static_cast<std::size_t>(sqlite3_bind_parameter_count(statement.get()));
    writes |= sqlite3_stmt_readonly(statement.get()) == 0;
  }
  if (expected != params.size()) return R::Error(countMismatch(expected, params.size()));

  // One statement is all or nothing by itself. Inside a transaction of the caller's the caller
  // decides what a failure undoes.
  if (statements.size() < 2 || sqlite3_get_autocommit(db) == 0) return runPrepared(db, statements, params, sink);

  // A read lock taken first could not wait its way to the write lock once another connection has
  // written since: SQLite answers "database is locked" at once. So a text that writes asks for the
  // write lock before its first statement, waiting for it as a single statement would.
  if (!exec(db, writes ? "BEGIN IMMEDIATE" : "BEGIN")) return R::Error(databaseError(db));
  auto run = runPrepared(db, statements, params, sink);
  if (run.ok() && !exec(db, "COMMIT")) run = R::Error(databaseError(db));
  // SQLite may have rolled back already (an interrupt, a full disk). Should ROLLBACK fail, the pool
  // does not keep a connection given back inside a transaction: closing it rolls back.
  if (!run.ok() && sqlite3_get_autocommit(db) == 0) exec(db, "ROLLBACK");
  return run;
}

}  // namespace

namespace {

std::string refusalText(AnswerWriter::Refusal refusal, const AnswerBounds& bounds) {
  return sql::refusalText(refusal, bounds.maxBytes, bounds.budget);
}

}  // namespace

Result<Answer> selectRows(sqlite3* db, std::string_view query, const Json& values, const AnswerBounds& bounds) {
  // The closing bracket is kept out of the bound, so that it never fails once the text has run.
  AnswerWriter out(bounds.maxBytes - 1, bounds.budget.share());
  if (!out.append("[")) return Result<Answer>::Error(refusalText(out.refusal(), bounds));
  bool first = true;
  const RowSink sink = [&](sqlite3_stmt* statement, const RowLayout& layout) -> std::optional<std::string> {
    if ((std::exchange(first, false) || out.append(",")) && layout.write(statement, out)) return std::nullopt;
    return refusalText(out.refusal(), bounds);
  };
  auto run = runStatements(db, query, values, &sink);
  if (!run.ok()) return Result<Answer>::Error(run.error());
  return Result<Answer>::Ok(std::move(out).finish("]"));
}

Result<Json> executeStatements(sqlite3* db, std::string_view query, const Json& values) {
  auto run = runStatements(db, query, values, nullptr);
  if (!run.ok()) return Result<Json>::Error(run.error());
  return Result<Json>::Ok(Json::array({run.value(), static_cast<std::int64_t>(sqlite3_last_insert_rowid(db))}));
}

}  // namespace sql
