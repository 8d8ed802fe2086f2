// Test-only: answers the SQL commands as the page sends them, one JSON object a line.
//   in:  {"id": <any>, "command": "plugin:sql|load" | "plugin:sql|select" | "plugin:sql|execute",
//         "args": {"db": ..., "query": ..., "values": [...]}}
//   out: {"id": <same>, "ok": true, "value": <answer>} or {"id": <same>, "ok": false, "error": "<text>"}
// Commands run concurrently, so answers may come out of order. At the end of input every pool is
// closed and the program exits with status 0. The database lives in the configuration directory
// that XDG_CONFIG_HOME (or HOME) names, as in the application.

#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "context/app_identity.h"
#include "migrations.h"
#include "schema/sql_command_set.h"

namespace {

using sql::Json;

sql::Result<Json> run(sql::SqlCommandSet& commands, const Json& request) {
  const std::string command = request.value("command", "");
  const Json args = request.value("args", Json::object());
  if (!args.is_object()) return sql::Result<Json>::Error("args must be an object");
  const std::string db = args.value("db", "");
  if (command == "plugin:sql|load") return commands.load(db);
  const bool select = command == "plugin:sql|select";
  if (!select && command != "plugin:sql|execute") {
    return sql::Result<Json>::Error("unknown command: " + command);
  }
  const Json& query = args.contains("query") ? args["query"] : Json();
  if (!query.is_string()) return sql::Result<Json>::Error("query must be a string");
  const Json values = args.value("values", Json::array());
  const auto& text = query.get_ref<const std::string&>();
  return select ? commands.select(db, text, values) : commands.execute(db, text, values);
}

Json answer(sql::SqlCommandSet& commands, const std::string& line) {
  Json request = Json::parse(line, nullptr, false);
  if (request.is_discarded() || !request.is_object()) {
    return {{"id", nullptr}, {"ok", false}, {"error", "malformed request line"}};
  }
  Json reply = {{"id", request.contains("id") ? request["id"] : Json()}};
  try {
    auto result = run(commands, request);
    reply["ok"] = result.ok();
    if (result.ok()) {
      reply["value"] = std::move(result).value();
    } else {
      reply["error"] = result.error();
    }
  } catch (const std::exception& error) {  // a wrongly typed argument
    reply["ok"] = false;
    reply["error"] = std::string("invalid arguments: ") + error.what();
  }
  return reply;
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

  std::mutex output;
  Outstanding outstanding;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    outstanding.begin();
    std::thread([&, line] {
      // Texts from SQLite may carry bytes that are not UTF-8; they must not end the bridge.
      const std::string text = answer(commands, line).dump(-1, ' ', false, Json::error_handler_t::replace);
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
