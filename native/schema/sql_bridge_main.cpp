// Test-only: answers the SQL commands as the page sends them, one JSON object a line.
//   in:  {"id": <any>, "command": "plugin:sql|load" | "plugin:sql|select" | "plugin:sql|execute",
//         "args": {"db": ..., "query": ..., "values": [...]}}
//        and the cursors: "plugin:sql|open_cursor" with the arguments of a select and "rows" (of a
//        page), "plugin:sql|fetch_rows" and "plugin:sql|close_cursor" with {"cursor": <number>}
//   out: {"id": <same>, "ok": true, "value": <answer>} or {"id": <same>, "ok": false, "error": "<text>"}
// Commands run concurrently, so answers may come out of order. At the end of input every pool is
// closed and the program exits with status 0. The database lives in the configuration directory
// that XDG_CONFIG_HOME (or HOME) names, as in the application.
//
// One command of its own prepares the file as another program would, for what the page may not do
// (change the schema, hold a transaction open):
//   {"id": <any>, "command": "outside|execute", "args": {"db": ..., "query": "<statements>"}}
// runs the statements on a plain SQLite connection to the URL's file, without the page's guard. The
// connection is opened at its first use, after a load of the URL (which creates and migrates a
// missing file), and kept until the end of input: a BEGIN there holds its lock until a later
// COMMIT or ROLLBACK, or the end. Answers null.

#include <sqlite3.h>

#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "context/app_identity.h"
#include "migrations.h"
#include "schema/database_error.h"
#include "schema/database_url.h"
#include "schema/sql_command_set.h"

namespace {

using sql::Json;

using Text = sql::Result<std::string>;

// Texts from SQLite may carry bytes that are not UTF-8; they must not end the bridge.
std::string jsonText(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

Text asText(sql::Result<Json> result) {
  return result ? Text::Ok(jsonText(result.value())) : Text::Error(result.error());
}

std::filesystem::path configDirectory() {
  auto directory = sql::userConfigDirectory(quorvex::kApplicationIdentifier);
  return directory ? directory.value() : std::filesystem::path();
}

// The plain connection of "outside|execute", one for the whole run.
class OutsideConnection {
 public:
  ~OutsideConnection() { sqlite3_close_v2(db_); }

  Text execute(sql::SqlCommandSet& commands, const std::string& url, const std::string& query) {
    std::lock_guard guard(mutex_);
    if (db_ == nullptr) {
      if (auto loaded = commands.load(url); !loaded) return Text::Error(loaded.error());
      auto name = sql::databaseFileName(url);
      if (!name) return Text::Error(name.error());
      const std::filesystem::path file = configDirectory() / name.value();
      if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const std::string error = sql::databaseError(db_);
        sqlite3_close_v2(std::exchange(db_, nullptr));
        return Text::Error(error);
      }
      sqlite3_extended_result_codes(db_, 1);
      sqlite3_busy_timeout(db_, 5000);
    }
    if (sqlite3_exec(db_, query.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
      return Text::Error(sql::databaseError(db_));
    }
    return Text::Ok("null");
  }

 private:
  std::mutex mutex_;
  sqlite3* db_ = nullptr;
};

// The answer's value as JSON text, or the command's error text.
Text run(sql::SqlCommandSet& commands, OutsideConnection& outside, const Json& request) {
  const std::string command = request.value("command", "");
  const Json args = request.value("args", Json::object());
  if (!args.is_object()) return Text::Error("args must be an object");
  const std::string db = args.value("db", "");
  if (command == "plugin:sql|load") return asText(commands.load(db));
  if (command == "outside|execute") return outside.execute(commands, db, args.value("query", ""));
  if (command == "plugin:sql|fetch_rows") {
    auto rows = commands.fetchRows(args.at("cursor").get<std::uint64_t>());
    return rows ? Text::Ok(std::move(rows).value().json) : Text::Error(rows.error());
  }
  if (command == "plugin:sql|close_cursor") return asText(commands.closeCursor(args.at("cursor").get<std::uint64_t>()));
  const bool select = command == "plugin:sql|select";
  const bool cursor = command == "plugin:sql|open_cursor";
  if (!select && !cursor && command != "plugin:sql|execute") return Text::Error("unknown command: " + command);
  const Json& query = args.contains("query") ? args["query"] : Json();
  if (!query.is_string()) return Text::Error("query must be a string");
  const Json values = args.value("values", Json::array());
  const auto& text = query.get_ref<const std::string&>();
  if (cursor) return asText(commands.openCursor(db, text, values, args.at("rows").get<std::size_t>()));
  if (!select) return asText(commands.execute(db, text, values));
  auto rows = commands.select(db, text, values);
  return rows ? Text::Ok(std::move(rows).value().json) : Text::Error(rows.error());
}

// One output line.
std::string answer(sql::SqlCommandSet& commands, OutsideConnection& outside, const std::string& line) {
  Json request = Json::parse(line, nullptr, false);
  if (request.is_discarded() || !request.is_object()) {
    return jsonText({{"id", nullptr}, {"ok", false}, {"error", "malformed request line"}});
  }
  const Json id = request.contains("id") ? request["id"] : Json();
  try {
    auto result = run(commands, outside, request);
    if (result.ok()) return R"({"id":)" + jsonText(id) + R"(,"ok":true,"value":)" + result.value() + "}";
    return jsonText({{"id", id}, {"ok", false}, {"error", result.error()}});
  } catch (const std::exception& error) {  // a wrongly typed argument
    return jsonText({{"id", id}, {"ok", false}, {"error", std::string("invalid arguments: ") + error.what()}});
  }
}

class Outstanding {
 public:
  void begin() {
    std::lock_guard guard(mutex_);
    ++count_;
  }
  void end() {
    std::lock_guard guard(mutex_);
    if (--count_ == 0) done_.notify_all();
  }
  void waitForAll() {
    std::unique_lock guard(mutex_);
    done_.wait(guard, [&] { return count_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  std::size_t count_ = 0;
};

}  // namespace

int main() {
  sql::SqlCommandSetOptions options;
  options.configDirectory = [] { return sql::userConfigDirectory(quorvex::kApplicationIdentifier); };
  sql::SqlCommandSet commands(std::move(options));
  brellin_lib::registerDatabase(commands);
  OutsideConnection outside;

  std::mutex output;
  Outstanding outstanding;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    outstanding.begin();
    std::thread([&, line] {
      const std::string text = answer(commands, outside, line);
      {
        std::lock_guard guard(output);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
      }
      outstanding.end();
    }).detach();
  }
  outstanding.waitForAll();
  commands.closeAll();
  return 0;
}
