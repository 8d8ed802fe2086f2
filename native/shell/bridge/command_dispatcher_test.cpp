/*
 * Checks the dispatcher with hand-run queues in place of its executors. A fixture registers
 * echoing handlers on each kind of thread and one that throws. A `call` helper dispatches, drains
 * every queue and returns the envelope the page would receive, while handlers record which queue
 * ran them. The tests cover the order of refusals, decode and handler failures, and that
 * `dispatch` itself only queues work.
 */
#include "shell/bridge/command_dispatcher.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

namespace shell {
namespace {

using namespace std::string_literals;

// Three queues standing for the worker pools and the main loop, run by hand; handlers note on
// which one they ran.
struct Queues {
  // Each deque stands in for one executor; tasks wait there until `drain`.
  std::deque<Task> worker, blocking, mainThread;
  std::vector<std::string> ranOn;
  // The name of the queue being drained, which `echo` copies into `ranOn`.
  std::string running;

  Executors executors() {
    return {[this](Task task) { worker.push_back(std::move(task)); },
            [this](Task task) { blocking.push_back(std::move(task)); },
            [this](Task task) { mainThread.push_back(std::move(task)); }};
  }
  void drain() {
    // Queues are drained in the order worker, blocking, main. A task that posts to a queue later
    // in this order still runs in the same drain.
    for (auto [queue, name] : {std::pair{&worker, "worker"}, {&blocking, "blocking"}, {&mainThread, "main"}}) {
      running = name;
      while (!queue->empty()) {
        Task task = std::move(queue->front());
        queue->pop_front();
        task();
      }
    }
  }
};

// Builds the authority from the main window's permission table; the "main"/"main" labels of a
// default `Caller` match it.
context::PermissionAuthority grantedAuthority() {
  return context::PermissionAuthority(context::permissionManifests(), context::mainWindowPermissionTable().value());
}

// Builds a set that has handlers only, with no page script, setup or event callback.
CommandSet set(const char* name, std::map<std::string, CommandHandler, std::less<>> handlers) {
  return {name, std::move(handlers), std::nullopt, nullptr, nullptr};
}

class DispatcherTest : public testing::Test {
 protected:
  // `authority_` and `dispatcher_` are initialised after `queues_`, in declaration order. This
  // order matters because the dispatcher keeps a reference to the authority and lambdas that
  // capture `queues_`.
  DispatcherTest() : authority_(grantedAuthority()), dispatcher_(authority_, queues_.executors()) {
    auto echo = [this](const CommandCall& call) {
      queues_.ranOn.push_back(queues_.running);
      // Echoing the command and its arguments lets each expected envelope show which handler ran
      // and what the decoder produced.
      return CommandResult::ok(nlohmann::ordered_json{{"command", call.command}, {"args", call.args}});
    };
    // "sql|close" and "dialog|message" are registered, but the tests expect the table to refuse
    // them.
    dispatcher_.addCommandSet(set("sql", {{"select", onBlockingWorker(echo)}, {"close", onBlockingWorker(echo)}}));
    dispatcher_.addCommandSet(set("opener", {{"open_url", onWorker(echo)}}));
    dispatcher_.addCommandSet(set("dialog", {{"save", onMainThread(echo)}, {"message", onMainThread(echo)}}));
    // A handler that throws, used to check that `answeringAtOnce` turns the exception into an
    // error answer.
    dispatcher_.addCommandSet(set("fs", {{"write_file", onWorker([](const CommandCall&) -> CommandResult {
                                            throw std::runtime_error("disk on fire");
                                          })}}));
  }

  std::string call(const std::string& identifier, const Caller& caller = {}, std::string payload = "{}") {
    // This marker stays only if nothing answered. The responder is moved into the queued task, so
    // the dispatcher holds no copy.
    std::string answer = "(no answer)";
    dispatcher_.dispatch({identifier, std::move(payload), std::nullopt, {}}, caller,
                         Responder(identifier, [&answer](CommandResult result) { answer = result.envelope(); }));
    // `answer` is captured by reference; draining before returning makes sure every task has
    // written it while it still exists.
    queues_.drain();
    return answer;
  }

  Queues queues_;
  context::PermissionAuthority authority_;
  CommandDispatcher dispatcher_;
};

// Builds the envelope that `CommandResult::error` produces, as `{"ok":false,"error":"<text>"}`.
// The text is spliced in raw, so cases pass it already in its JSON-escaped form.
std::string refused(const std::string& text) { return R"({"ok":false,"error":")" + text + R"("})"; }

struct AccessCase {
  std::string identifier;
  Caller caller;
  std::string answer;
  std::vector<std::string> ranOn;
};

TEST_F(DispatcherTest, ChecksTheTableThenFindsTheHandlerThenRunsItOnItsThread) {
  const std::string selected = R"({"ok":true,"value":{"command":"select","args":{"db":"sqlite:brellin.db"}}})";
  const std::string saved = R"({"ok":true,"value":{"command":"save","args":{"db":"sqlite:brellin.db"}}})";
  // Each of these callers differs from the default in one way: a different window, a remote page,
  // or an empty remote origin.
  const Caller otherWindow{"settings", "settings", context::CallOrigin::local(), nullptr};
  const Caller remotePage{"main", "main", context::CallOrigin::remote("https://example.com/"), nullptr};
  const Caller uncommitted{"main", "main", context::CallOrigin::remote(""), nullptr};
  const std::vector<AccessCase> cases = {
      {"plugin:sql|select", {}, selected, {"blocking"}},
      {"plugin:opener|open_url",
       {},
       R"({"ok":true,"value":{"command":"open_url","args":{"db":"sqlite:brellin.db"}}})",
       {"worker"}},
      {"plugin:dialog|save", {}, saved, {"main"}},
      {"plugin:sql|select", otherWindow, refused("Command plugin:sql|select not allowed by ACL"), {}},
      {"plugin:sql|select", remotePage, refused("Command plugin:sql|select not allowed by ACL"), {}},
      {"plugin:sql|select", uncommitted, refused("Command plugin:sql|select not allowed by ACL"), {}},
      // A handler exists, the table refuses.
      {"plugin:sql|close", {}, refused("Command plugin:sql|close not allowed by ACL"), {}},
      {"plugin:dialog|message", {}, refused("Command plugin:dialog|message not allowed by ACL"), {}},
      {"plugin:fs|read_file", {}, refused("Command plugin:fs|read_file not allowed by ACL"), {}},
      {"plugin:sql|selekt", {}, refused("Command plugin:sql|selekt not allowed by ACL"), {}},
      // Names match exactly: nothing may follow the registered name, not even after a NUL.
      {"plugin:sql|select\0x"s, {}, refused(R"(Command plugin:sql|select\u0000x not allowed by ACL)"), {}},
      {"plugin:dialog|save\0open"s, {}, refused(R"(Command plugin:dialog|save\u0000open not allowed by ACL)"), {}},
      {"plugin:sql|select\xff", {}, refused("Command plugin:sql|select\xef\xbf\xbd not allowed by ACL"), {}},
      {"plugin:sql|select\xef\xbf\xbd", {}, refused("Command plugin:sql|select\xef\xbf\xbd not allowed by ACL"), {}},
      {"plugin:sql|select ", {}, refused("Command plugin:sql|select  not allowed by ACL"), {}},
      {"plugin:sql|select|x", {}, refused("Command plugin:sql|select|x not allowed by ACL"), {}},
      {"sql|select", {}, refused("Command sql|select not allowed by ACL"), {}},
      // The table admits, no handler exists.
      {"plugin:fs|open", {}, refused("Command plugin:fs|open not found"), {}},
      {"plugin:window|activity_name", {}, refused("Command plugin:window|activity_name not found"), {}},
  };
  for (const auto& c : cases) {
    // `ranOn` accumulates across calls and is cleared for each case. Refused calls expect it to be
    // empty, proving no handler ran.
    queues_.ranOn.clear();
    EXPECT_EQ(call(c.identifier, c.caller, R"({"args":{"db":"sqlite:brellin.db"}})"), c.answer) << c.identifier;
    EXPECT_EQ(queues_.ranOn, c.ranOn) << c.identifier;
  }
}

TEST_F(DispatcherTest, DecodingFailuresAndThrowingHandlersAnswerWithText) {
  // The malformed payload passes the table and the handler lookup, then fails in the queued task
  // before `run`, so `echo` never records a thread.
  EXPECT_EQ(call("plugin:sql|select", {}, "{oops"),
            refused("invalid arguments for command plugin:sql|select: the request is not a JSON object"));
  // The exception is thrown before anything is recorded and is caught by `answeringAtOnce`, which
  // formats it as "Command <id> failed: <what>".
  EXPECT_EQ(call("plugin:fs|write_file"), refused("Command plugin:fs|write_file failed: disk on fire"));
  EXPECT_TRUE(queues_.ranOn.empty());
}

TEST_F(DispatcherTest, NeverRunsAHandlerInsideDispatch) {
  std::string answer = "(no answer)";
  dispatcher_.dispatch({"plugin:sql|select", "{}", std::nullopt, {}}, {},
                       Responder("plugin:sql|select", [&answer](CommandResult result) { answer = result.envelope(); }));
  EXPECT_EQ(answer, "(no answer)");
  // "sql|select" runs on the blocking worker, so exactly one task waits in that queue and nothing
  // has answered yet.
  EXPECT_EQ(queues_.blocking.size(), 1u);
  queues_.drain();
  EXPECT_NE(answer, "(no answer)");
}

}  // namespace
}  // namespace shell
