#include "schema/statement_runner.h"

#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "schema/database_error.h"
#include "schema/row_decoding.h"
#include "schema/statement_text.h"
#include "schema/value_binding.h"

namespace sql {
namespace {

// Takes each row; an error text stops the run with it.
using RowSink = std::function<std::optional<std::string>(sqlite3_stmt*, const RowLayout&)>;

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

constexpr char kOwnTransaction[] =
    "a text of several statements runs as one transaction: BEGIN, COMMIT, END, ROLLBACK, SAVEPOINT, RELEASE "
    "and VACUUM may only be sent alone";

std::string countMismatch(std::size_t expected, std::size_t got) {
  return "expected " + std::to_string(expected) +
         (expected == 1 ? " parameter value, got " : " parameter values, got ") + std::to_string(got);
}

// How many values each statement of a text takes, counted before any of them runs, so that a call
// with the wrong number of values writes nothing. The first statement stays prepared for the run.
struct Plan {
  Statement first;
  const char* afterFirst = nullptr;
  std::vector<std::size_t> parameters;  // per statement, in order
  bool writes = false;                  // some statement may change the database
  bool controlsTransaction = false;     // some statement begins or ends a transaction
};

Result<Plan> planStatements(sqlite3* db, const char* next, const char* const end) {
  Plan plan;
  while ((next = skipSpace(next, end)) != end) {
    int rc = SQLITE_OK;
    const char* tail = nullptr;
    Statement statement = prepare(db, next, end, &tail, &rc);
    if (rc != SQLITE_OK) {
      // Nothing ran before the first statement: its failure is final.
      if (plan.parameters.empty()) return Result<Plan>::Error(databaseError(db));
      // A later one may need a table that an earlier one creates: count it from its text.
      const std::string_view rest(next, static_cast<std::size_t>(end - next));
      const std::size_t length = statementEnd(rest, 0);
      plan.parameters.push_back(parameterCount(rest.substr(0, length)));
      plan.writes = true;
      plan.controlsTransaction |= controlsTransaction(rest.substr(0, length));
      next += length;
      continue;
    }
    if (statement == nullptr) {  // a comment
      next = tail;
      continue;
    }
    plan.parameters.push_back(static_cast<std::size_t>(sqlite3_bind_parameter_count(statement.get())));
    plan.writes |= sqlite3_stmt_readonly(statement.get()) == 0;
    plan.controlsTransaction |= controlsTransaction(std::string_view(next, static_cast<std::size_t>(tail - next)));
    next = tail;
    if (plan.parameters.size() == 1) {
      plan.first = std::move(statement);
      plan.afterFirst = tail;
    }
  }
  return Result<Plan>::Ok(std::move(plan));
}

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Runs the planned statements one after another on their share of `params`.
Result<std::uint64_t> runPlanned(sqlite3* db, Plan& plan, const Json& params, const char* next, const char* const end,
                                 const RowSink* sink) {
  using R = Result<std::uint64_t>;
  const std::vector<std::size_t>& counts = plan.parameters;
  std::size_t used = 0;
  std::uint64_t changed = 0;
  for (std::size_t index = 0; index < counts.size(); ++index) {
    Statement statement;
    if (index == 0) {
      statement = std::move(plan.first);
      next = plan.afterFirst;
    } else {
      int rc = SQLITE_OK;
      do {
        statement = prepare(db, skipSpace(next, end), end, &next, &rc);
        if (rc != SQLITE_OK) return R::Error(databaseError(db));
      } while (statement == nullptr && skipSpace(next, end) != end);  // skips comments
      if (statement == nullptr) break;
    }
    const auto wanted = static_cast<std::size_t>(sqlite3_bind_parameter_count(statement.get()));
    // Only a statement counted from its text can differ here, and then it was read wrongly.
    if (wanted != counts[index])
      return R::Error("the placeholders of statement " + std::to_string(index + 1) +
                      " could not be counted before it ran");
    if (bindValues(statement.get(), params, used, wanted) != SQLITE_OK) {
      return R::Error(databaseError(db));
    }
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
  if (query.size() > static_cast<std::size_t>(INT_MAX)) return R::Error("query text is too long");
  const char* const begin = query.data();
  const char* const end = query.data() + query.size();
  auto planned = planStatements(db, begin, end);
  if (!planned.ok()) return R::Error(planned.error());
  Plan& plan = planned.value();
  const std::vector<std::size_t>& counts = plan.parameters;
  const std::size_t expected = std::accumulate(counts.begin(), counts.end(), std::size_t{0});
  if (expected != params.size()) return R::Error(countMismatch(expected, params.size()));

  // One statement is all or nothing by itself, and may be a BEGIN or a VACUUM.
  const bool several = counts.size() > 1;
  if (several && plan.controlsTransaction) return R::Error(kOwnTransaction);
  // Inside a transaction of the caller's (the migration's) the caller decides what a failure undoes.
  if (!several || sqlite3_get_autocommit(db) == 0) return runPlanned(db, plan, params, begin, end, sink);

  // A read lock taken first could not wait its way to the write lock once another connection has
  // written since: SQLite answers "database is locked" at once. So a text that writes asks for the
  // write lock before its first statement, waiting for it as a single statement would.
  if (!exec(db, plan.writes ? "BEGIN IMMEDIATE" : "BEGIN")) return R::Error(databaseError(db));
  auto run = runPlanned(db, plan, params, begin, end, sink);
  if (run.ok() && !exec(db, "COMMIT")) run = R::Error(databaseError(db));
  // SQLite may have rolled back already (an interrupt, a full disk). Should ROLLBACK fail, the pool
  // does not hand out a connection left inside a transaction: closing it rolls back.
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
