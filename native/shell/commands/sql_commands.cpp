/*
 * Builds the "sql" command set by wrapping methods of one shared sql::SqlCommandSet in handlers
 * that run on a blocking worker. Each handler reads the page's arguments, calls the database and
 * turns the result into a CommandResult. Arguments pass through statementArgs (db, query, values),
 * and results pass through one of two answer overloads: plain JSON values, or row answers that
 * carry their budget share along. Every handler copies the same shared pointer, so the database
 * lives as long as any handler does. The set's event hook closes cursors on a page load,
 * interrupts statements on an exit request and closes everything on exit.
 */
#include "shell/commands/sql_commands.h"

#include <memory>
#include <utility>

#include "shell/bridge/command_args.h"

namespace shell {
namespace {

// A failed result becomes the command's error text; a successful one is sent as its JSON value.
CommandResult answer(sql::Result<sql::Json> result) {
  if (!result) return CommandResult::error(result.error());
  return CommandResult::ok(result.value());
}

// The rows' share of the command set's answer budget, kept by the answer that carries them.
class BudgetShare final : public CommandResult::HeldMemory {
 public:
  explicit BudgetShare(sql::AnswerBudget::Share share) : share_(std::move(share)) {}
  // Byte counts the answer reports for its copies are passed on to the share's growPastLimit.
  void countCopies(std::size_t bytes) override { share_.growPastLimit(bytes); }

 private:
  // Kept for as long as the answer owns this object.
  sql::AnswerBudget::Share share_;
};

// The rows' text travels on as it is, holding its share of the budget until the page has it.
CommandResult answer(sql::Result<sql::Answer> result) {
  if (!result) return CommandResult::error(result.error());
  // Moved out whole so that its json and held parts can each be handed on separately.
  sql::Answer rows = std::move(result).value();
  return CommandResult::okJson(std::move(rows.json), std::make_unique<BudgetShare>(std::move(rows.held)));
}

// The binding sends `values` always; a missing one is read as no values.
context::Result<sql::Json> valuesOf(const CommandCall& call) {
  auto values = call.args.find("values");
  // An absent key and an explicit null both give an empty array, so a statement without parameters
  // still gets an array.
  if (values == call.args.end() || values->is_null()) return sql::Json::array();
  // Any other type, such as an object or a number, is refused through invalidArgument, naming the
  // call.
  if (!values->is_array()) return invalidArgument(call, "`values` must be an array");
  return *values;
}

// The inputs shared by select, execute and open_cursor; after valuesOf, values is always a JSON
// array.
struct StatementArgs {
  std::string db;
  std::string query;
  sql::Json values;
};

// Checks db, then query, then values, and answers the first failure, so a call missing both db and
// query reports only db.
context::Result<StatementArgs> statementArgs(const CommandCall& call) {
  auto db = requiredText(call, "db");
  if (!db) return context::Error{db.error()};
  auto query = requiredText(call, "query");
  if (!query) return context::Error{query.error()};
  auto values = valuesOf(call);
  if (!values) return context::Error{values.error()};
  return StatementArgs{std::move(db).value(), std::move(query).value(), std::move(values).value()};
}

// A pointer to a SqlCommandSet member that takes db, query and values, so select and execute share
// one handler.
template <typename T>
using Statement = sql::Result<T> (sql::SqlCommandSet::*)(std::string_view, std::string_view, const sql::Json&);

template <typename T>
CommandHandler statementHandler(std::shared_ptr<sql::SqlCommandSet> database, Statement<T> run) {
  // The lambda keeps copies of the shared pointer and the member pointer, and the worker runs it
  // once per call.
  return onBlockingWorker([database, run](const CommandCall& call) {
    auto args = statementArgs(call);
    if (!args) return CommandResult::error(args.error());
    // Calls the member through the pointer; the answer overload is picked by T, Json or Answer.
    return answer(((*database).*run)(args.value().db, args.value().query, args.value().values));
  });
}

// The cursor commands; each cursor is the page's, and goes when the page does.
void addCursorCommands(CommandSet& set, const std::shared_ptr<sql::SqlCommandSet>& database) {
  // open_cursor takes the select arguments plus a whole number rows of at least 1; zero is refused
  // before the database is reached.
  set.handlers["open_cursor"] = onBlockingWorker([database](const CommandCall& call) {
    auto args = statementArgs(call);
    if (!args) return CommandResult::error(args.error());
    auto rows = requiredWholeNumber(call, "rows");
    if (!rows) return CommandResult::error(rows.error());
    if (rows.value() == 0) return CommandResult::error(invalidArgument(call, "`rows` must be 1 or more").message);
    return answer(database->openCursor(args.value().db, args.value().query, args.value().values, rows.value()));
  });
  // Only the cursor number is read here; a missing or invalid one is answered as an error without
  // touching the database.
  set.handlers["fetch_rows"] = onBlockingWorker([database](const CommandCall& call) {
    auto cursor = requiredWholeNumber(call, "cursor");
    return cursor ? answer(database->fetchRows(cursor.value())) : CommandResult::error(cursor.error());
  });
  set.handlers["close_cursor"] = onBlockingWorker([database](const CommandCall& call) {
    auto cursor = requiredWholeNumber(call, "cursor");
    return cursor ? answer(database->closeCursor(cursor.value())) : CommandResult::error(cursor.error());
  });
}

}  // namespace

CommandSet sqlCommandSet(std::shared_ptr<sql::SqlCommandSet> database) {
  // Starts with no handlers; the handlers and onEvent are filled in below.
  CommandSet set{"sql", {}, std::nullopt, nullptr, nullptr};
  set.handlers["load"] = onBlockingWorker([database](const CommandCall& call) {
    auto db = requiredText(call, "db");
    return db ? answer(database->load(db.value())) : CommandResult::error(db.error());
  });
  set.handlers["select"] = statementHandler(database, &sql::SqlCommandSet::select);
  set.handlers["execute"] = statementHandler(database, &sql::SqlCommandSet::execute);
  set.handlers["close"] = onBlockingWorker([database](const CommandCall& call) {
    // db is optional here, so close may be called without one.
    auto db = optionalText(call, "db");
    return db ? answer(database->close(db.value())) : CommandResult::error(db.error());
  });
  addCursorCommands(set, database);
  set.onEvent = [database](RunEvent event) {
    // Cursors belong to the page, so a new page load drops those left by the page before.
    if (event == RunEvent::kPageLoad) database->closeCursors();
    // An endless query would otherwise keep the exit waiting for its worker.
    if (event == RunEvent::kExitRequested) database->interruptAll();
    // On the final exit every connection the set holds is closed.
    if (event == RunEvent::kExit) database->closeAll();
  };
  return set;
}

}  // namespace shell
