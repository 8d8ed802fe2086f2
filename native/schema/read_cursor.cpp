#include "schema/read_cursor.h"

#include <sqlite3.h>

#include <climits>
#include <exception>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "schema/answer_writer.h"
#include "schema/database_error.h"
#include "schema/row_decoding.h"
#include "schema/value_binding.h"

namespace sql {
namespace {

struct Finalize {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

template <typename T>
Result<T> refused(const std::string& why) {
  return Result<T>::Error("a cursor " + why);
}

// Whatever follows the statement may only be blanks and comments. SQLite stops at a NUL byte
// without moving on, so a text holding one is refused rather than read up to it.
Result<std::monostate> onlyCommentsAfter(sqlite3* db, const char* tail, const char* const end) {
  using R = Result<std::monostate>;
  while (tail < end) {
    sqlite3_stmt* raw = nullptr;
    const char* after = nullptr;
    const int rc = sqlite3_prepare_v3(db, tail, static_cast<int>(end - tail), 0, &raw, &after);
    const Statement next(raw);
    if (rc != SQLITE_OK) return R::Error(databaseError(db));
    if (next) return refused<std::monostate>("runs one statement, not several");
    if (after == tail) return refused<std::monostate>("cannot read a text that holds a NUL character");
    tail = after;
  }
  return R::Ok({});
}

// On the connection's thread: the statement prepared and bound, or why it may not be a cursor's.
Result<Statement> prepareRead(sqlite3* db, std::string_view query, const Json& values) {
  using R = Result<Statement>;
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  const int rc = sqlite3_prepare_v3(db, query.data(), static_cast<int>(query.size()), 0, &raw, &tail);
  Statement statement(raw);
  if (rc != SQLITE_OK) return R::Error(databaseError(db));
  if (!statement) return refused<Statement>("needs a statement");
  // A transaction statement counts as one that changes nothing, and yields no rows: BEGIN would
  // keep the connection's locks for as long as the cursor is open.
  if (sqlite3_stmt_readonly(statement.get()) == 0 || sqlite3_column_count(statement.get()) == 0) {
    return refused<Statement>("only reads rows");
  }
  if (auto rest = onlyCommentsAfter(db, tail, query.data() + query.size()); !rest) return R::Error(rest.error());
  const auto wanted = static_cast<std::size_t>(sqlite3_bind_parameter_count(statement.get()));
  if (wanted != values.size()) {
    return refused<Statement>("statement takes " + std::to_string(wanted) + " values, not " +
                              std::to_string(values.size()));
  }
  if (bindValues(statement.get(), values, 0, wanted) != SQLITE_OK) return R::Error(databaseError(db));
  return R::Ok(std::move(statement));
}

// On the connection's thread: up to `rows` rows of `statement`, {"rows":[[...],...],"columns":[...]}.
Result<ReadCursor::Page> stepRows(sqlite3* db, sqlite3_stmt* statement, std::size_t rows, const AnswerBounds& bounds) {
  using R = Result<ReadCursor::Page>;
  // The closing brace is kept out of the bound, so that it never fails once the rows are in.
  AnswerWriter out(bounds.maxBytes - 1, bounds.budget.share());
  const auto refused = [&] { return R::Error(refusalText(out.refusal(), bounds.maxBytes, bounds.budget)); };
  if (!out.append(R"({"rows":[)")) return refused();
  bool ended = false;
  for (std::size_t row = 0; row < rows && !ended; ++row) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) ended = true;
    else if (rc != SQLITE_ROW) return R::Error(databaseError(db));
    else if (!((row == 0 || out.append(",")) && writeRowValues(statement, out))) return refused();
  }
  // Named once the statement has stepped: one prepared again has the columns of now.
  if (!(out.append(R"(],"columns":)") && writeColumnNames(statement, out))) return refused();
  return R::Ok({std::move(out).finish("}"), ended});
}

}  // namespace

ReadCursor::~ReadCursor() {
  lease_.connection().run([&](sqlite3*) { sqlite3_finalize(statement_); });
}

Result<std::shared_ptr<ReadCursor>> ReadCursor::open(Lease lease, std::string_view query, const Json& values,
                                                     Bounds bounds) {
  using R = Result<std::shared_ptr<ReadCursor>>;
  if (!values.is_array()) return R::Error(std::string("values must be an array, not ") + values.type_name());
  if (query.size() > static_cast<std::size_t>(INT_MAX)) return R::Error("query text is too long");
  // Bound from a copy of the cursor's own: the page's arguments are gone after this call.
  auto kept = std::make_unique<const Json>(values);
  std::optional<Result<Statement>> prepared;
  lease.connection().run([&](sqlite3* db) { prepared.emplace(prepareRead(db, query, *kept)); });
  if (!prepared->ok()) return R::Error(prepared->error());
  return R::Ok(std::shared_ptr<ReadCursor>(
      new ReadCursor(std::move(lease), std::move(kept), std::move(*prepared).value().release(), std::move(bounds))));
}

Result<ReadCursor::Page> ReadCursor::readPage() {
  std::optional<Result<Page>> page;
  try {
    lease_.connection().run(
        [&](sqlite3* db) { page.emplace(stepRows(db, statement_, bounds_.pageRows, bounds_.answer)); });
  } catch (const std::exception& failure) {
    return Result<Page>::Error(failure.what());
  }
  return std::move(*page);
}

void ReadCursor::readAhead() {
  {
    std::lock_guard lock(ahead_->mutex);
    ahead_->reading = true;
  }
  const auto read = [cursor = shared_from_this(), ahead = ahead_]() mutable {
    Result<Page> page = cursor->readPage();
    // Let go first: a cursor closed meanwhile is finalized here, and one still open is the
    // fetch's alone by the time it takes the page, so a page that ends the rows frees it there.
    cursor.reset();
    {
      std::lock_guard lock(ahead->mutex);
      ahead->page.emplace(std::move(page));
      ahead->reading = false;
    }
    ahead->read.notify_all();
  };
  try {
    std::thread(read).detach();
  } catch (const std::system_error&) {
    // No thread to spare: the next fetch reads its page itself.
    std::lock_guard lock(ahead_->mutex);
    ahead_->reading = false;
  }
}

Result<ReadCursor::Page> ReadCursor::fetch() {
  std::optional<Result<Page>> page;
  {
    std::unique_lock lock(ahead_->mutex);
    ahead_->read.wait(lock, [&] { return !ahead_->reading; });
    page.swap(ahead_->page);
  }
  if (!page) page.emplace(readPage());
  if (page->ok() && !page->value().ended) readAhead();
  return std::move(*page);
}

}  // namespace sql
