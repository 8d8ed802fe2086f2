// The four command sets and the core path group driven through their handlers, without GTK: fake
// panels and launchers stand in for the system.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "context/app_configuration.h"
#include "context/app_identity.h"
#include "migrations.h"
#include "schema/scoped_environment.h"
#include "shell/commands/dialog_commands.h"
#include "shell/commands/fs_commands.h"
#include "shell/commands/opener_commands.h"
#include "shell/commands/path_commands.h"
#include "shell/commands/sql_commands.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// mkdtemp replaces the XXXXXX in place with a unique name and creates the directory; the
// destructor removes it with everything below it.
struct TempDir {
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "quorvex-shell-XXXXXX").string();
    path = fs::path(mkdtemp(pattern.data()));
  }
  ~TempDir() { fs::remove_all(path); }
  fs::path path;
};

// Built once for the whole test binary, from an empty embedded asset table.
const context::ApplicationContext& application() {
  static const context::ApplicationContext app =
      std::move(context::buildApplicationContext(context::EmbeddedAssetTable{})).value();
  return app;
}

// A set without setup passes. A setup that returns false fails the test, naming the set.
void setUp(const CommandSet& set) { ASSERT_TRUE(!set.setup || set.setup(SetupContext{application()})) << set.name; }

// Runs `command` of `set` on the calling thread and answers its envelope. The fakes below all
// answer at once, so the answer is there when the handler returns.
std::string run(const CommandSet& set, const std::string& command, json args,
                std::optional<std::vector<std::uint8_t>> body = std::nullopt,
                std::map<std::string, std::string> headers = {}) {
  CommandCall call;
  // Identifiers follow "plugin:<set>|<command>", the same form the refusal texts below quote.
  call.identifier = "plugin:" + set.name + "|" + command;
  call.commandSet = set.name;
  call.command = command;
  call.args = std::move(args);
  call.body = std::move(body);
  call.headers = std::move(headers);
  // Stays "(no answer)" if the handler does not answer before returning, which makes such a
  // failure visible in the comparison.
  std::string answer = "(no answer)";
  // at() throws for an unknown command, so a misspelt command fails loudly.
  set.handlers.at(command).run(std::move(call), Responder(command, [&](CommandResult r) { answer = r.envelope(); }));
  return answer;
}

// Plain json dumps object keys sorted, so expected objects come out in alphabetical key order.
std::string ok(const json& value) { return R"({"ok":true,"value":)" + value.dump() + "}"; }
// ordered_json keeps "ok" before "error", matching the envelope's order.
std::string refused(const std::string& text) { return nlohmann::ordered_json{{"ok", false}, {"error", text}}.dump(); }

// Only '/' is percent-encoded. For example, /tmp/a.csv becomes %2Ftmp%2Fa.csv.
std::string encoded(const fs::path& path) {
  std::string out;
  for (char c : path.string()) out += c == '/' ? std::string("%2F") : std::string(1, c);
  return out;
}

std::string contents(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

class FileSystemAndDialog : public testing::Test {
 protected:
  // returned_ is shared by the fs and dialog sets, so a path the save panel answers becomes
  // writable. home_ is declared before fs_, so it exists when fsCommandSet reads its path.
  FileSystemAndDialog()
      : returned_(std::make_shared<SavePanelPaths>()),
        fs_(fsCommandSet(returned_, {(home_.path).string(), "", ""})),
        dialog_(dialogCommandSet(
            [this](const SaveRequest& request, CallerWindow*, std::function<void(std::optional<std::string>)> done) {
              // The fake save panel records the request and answers at once with answer_. The fake
              // message box always answers true.
              asked_ = request;
              done(answer_);
            },
            [](const MessageRequest&, CallerWindow*, std::function<void(bool)> done) { done(true); }, returned_)) {
    setUp(fs_);
    setUp(dialog_);
  }

  std::string write(const fs::path& path, const std::string& text) {
    // The header "options" is not JSON, yet the writes below succeed, so such a header does not
    // stop a write.
    return run(fs_, "write_file", json::object(), std::vector<std::uint8_t>(text.begin(), text.end()),
               {{"path", encoded(path)}, {"options", "not json"}});
  }

  TempDir home_, outside_;
  std::shared_ptr<SavePanelPaths> returned_;
  CommandSet fs_, dialog_;
  std::optional<std::string> answer_;
  std::optional<SaveRequest> asked_;
};

TEST_F(FileSystemAndDialog, WritesInsideHomeAndRefusesElsewhere) {
  fs::create_directories(home_.path / "Documents");
  EXPECT_EQ(write(home_.path / "Documents" / "a.csv", "one"), ok(nullptr));
  EXPECT_EQ(contents(home_.path / "Documents" / "a.csv"), "one");

  // Three ways out of home are tried: an absolute path, a ".." walk and a symlink inside home.
  // Each is refused with the path as written.
  fs::create_symlink(outside_.path, home_.path / "escape");
  for (const fs::path& path : {outside_.path / "b.csv", home_.path / ".." / outside_.path.filename() / "b.csv",
                               home_.path / "escape" / "b.csv"})
    EXPECT_EQ(write(path, "x"), refused("forbidden path: " + path.string())) << path;
  EXPECT_FALSE(fs::exists(outside_.path / "b.csv"));
}

TEST_F(FileSystemAndDialog, WriteNeedsBytesAndAPath) {
  // The body is checked first: this call has its path only in the args and no body, so the body is
  // what it is refused for.
  EXPECT_EQ(run(fs_, "write_file", json{{"path", "/tmp/x"}}),
            refused("write_file expects the file's bytes as the request body"));
  EXPECT_EQ(run(fs_, "write_file", json::object(), std::vector<std::uint8_t>{1}),
            refused("write_file expects the header `path`"));
}

TEST_F(FileSystemAndDialog, SavePanelAnswersAdmitThatPathForWriting) {
  const fs::path chosen = outside_.path / "INV-0007.pdf";
  // A cancelled panel answers null and admits nothing, so the write to the chosen path is still
  // refused.
  answer_ = std::nullopt;
  EXPECT_EQ(run(dialog_, "save", json{{"options", {{"defaultPath", "INV-0007.pdf"}}}}), ok(nullptr));
  EXPECT_EQ(write(chosen, "pdf"), refused("forbidden path: " + chosen.string()));

  answer_ = chosen.string();
  json options = {{"defaultPath", "INV-0007.pdf"}, {"filters", {{{"name", "PDF"}, {"extensions", {"pdf"}}}}}};
  EXPECT_EQ(run(dialog_, "save", json{{"options", options}}), ok(chosen.string()));
  ASSERT_TRUE(asked_);
  EXPECT_EQ(asked_->defaultPath, "INV-0007.pdf");
  ASSERT_EQ(asked_->filters.size(), 1u);
  EXPECT_EQ(asked_->filters[0].extensions, std::vector<std::string>{"pdf"});
  EXPECT_EQ(write(chosen, "pdf"), ok(nullptr));
  EXPECT_EQ(contents(chosen), "pdf");
  // Only that path: its neighbour stays outside the scope.
  EXPECT_EQ(write(outside_.path / "other.pdf", "x"),
            refused("forbidden path: " + (outside_.path / "other.pdf").string()));
}

TEST_F(FileSystemAndDialog, AStagedFileReachesItsPathOnlyWholeAndOnlyWhereWritingMay) {
  const fs::path target = home_.path / "all.csv";
  ASSERT_EQ(write(target, "the export before"), ok(nullptr));
  const auto bytes = [](std::string_view text) { return std::vector<std::uint8_t>(text.begin(), text.end()); };
  const auto stage = [&](const fs::path& path, std::string_view first) {
    return run(fs_, "stage_file", json::object(), bytes(first), {{"path", encoded(path)}});
  };
  const auto append = [&](const std::string& number, std::string_view text) {
    return run(fs_, "append_staged", json::object(), bytes(text), {{"stage", number}});
  };
  // Stage numbers start at 1. The target keeps its old text until commit, and after commit the
  // number no longer exists.
  EXPECT_EQ(stage(target, "header"), ok(1));
  EXPECT_EQ(append("1", "\r\nrow"), ok(nullptr));
  EXPECT_EQ(contents(target), "the export before");
  EXPECT_EQ(run(fs_, "commit_staged", json{{"stage", 1}}), ok(nullptr));
  EXPECT_EQ(contents(target), "header\r\nrow");
  EXPECT_EQ(append("1", "more"), refused("no file numbered 1 is being written"));

  const fs::path outside = outside_.path / "all.csv";
  EXPECT_EQ(stage(outside, "header"), refused("forbidden path: " + outside.string()));
  EXPECT_EQ(run(fs_, "stage_file", json::object(), std::nullopt, {{"path", encoded(target)}}),
            refused("stage_file expects the file's first bytes as the request body"));
  // The stage header must be a plain number; empty text, letters, a sign or trailing space are all
  // refused.
  for (const char* number : {"", "x", "-1", "2 "})
    EXPECT_EQ(append(number, "x"), refused("append_staged expects the header `stage`, the number of the file"));
  // commit_staged takes the number in the args as JSON; the string "2" is refused.
  EXPECT_EQ(run(fs_, "commit_staged", json{{"stage", "2"}}),
            refused("invalid arguments for command plugin:fs|commit_staged: `stage` must be a whole number"));

  // Dropped by the page, or with the page: the target as it was, no temporary file left.
  EXPECT_EQ(stage(target, "dropped"), ok(2));
  EXPECT_EQ(run(fs_, "discard_staged", json{{"stage", 2}}), ok(nullptr));
  // Discarding a stage that is already gone still answers ok.
  EXPECT_EQ(run(fs_, "discard_staged", json{{"stage", 2}}), ok(nullptr));
  // Numbers are not reused: after 1 and 2 come 3 to 6. Those four are open at once, so a fifth is
  // refused.
  for (int number = 3; number <= 6; ++number) EXPECT_EQ(stage(target, "more"), ok(number));
  EXPECT_EQ(stage(target, "one too many"), refused("too many files are being written at once (at most 4)"));
  // A page load drops every open stage, which leaves the target as committed and no temporary file
  // beside it, so the home directory holds one entry.
  fs_.onEvent(RunEvent::kPageLoad);
  EXPECT_EQ(append("3", "x"), refused("no file numbered 3 is being written"));
  EXPECT_EQ(contents(target), "header\r\nrow");
  EXPECT_EQ(std::distance(fs::directory_iterator(home_.path), {}), 1);
}

TEST(OpenerCommands, OpensOnlyAdmittedAddressesAndRevealsExistingItems) {
  std::vector<std::string> launched, revealed;
  CommandSet opener = openerCommandSet(
      [&](const std::string& uri) {
        launched.push_back(uri);
        return context::okStatus();
      },
      [&](const std::string& path) {
        revealed.push_back(path);
        return context::okStatus();
      });
  setUp(opener);
  // Only https, mailto and tel addresses reach the launcher. file:, javascript: and the app's own
  // scheme are refused with the address in the error text.
  for (const char* url : {"https://example.com/a?b=1", "mailto:info@example.com", "tel:+27111234567"})
    EXPECT_EQ(run(opener, "open_url", json{{"url", url}}), ok(nullptr)) << url;
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "quorvex://localhost/"})
    EXPECT_EQ(run(opener, "open_url", json{{"url", url}}), refused(std::string("Not allowed to open url ") + url));
  EXPECT_EQ(run(opener, "open_url", json::object()),
            refused("invalid arguments for command plugin:opener|open_url: `url` must be text"));
  EXPECT_EQ(launched,
            (std::vector<std::string>{"https://example.com/a?b=1", "mailto:info@example.com", "tel:+27111234567"}));

  TempDir folder;
  EXPECT_EQ(run(opener, "reveal_item_in_dir", json{{"path", folder.path.string()}}), ok(nullptr));
  // A relative path that does not exist is refused and never reaches the reveal hook.
  EXPECT_EQ(run(opener, "reveal_item_in_dir", json{{"path", "relative/item"}}), refused("no such item: relative/item"));
  EXPECT_EQ(revealed, std::vector<std::string>{folder.path.string()});
}

TEST(SqlCommands, AdaptsThePageArgumentsAndStopsOnExit) {
  TempDir config;
  sql::SqlCommandSetOptions options;
  options.configDirectory = [&] { return sql::Result<fs::path>::Ok(config.path); };
  auto database = std::make_shared<sql::SqlCommandSet>(std::move(options));
  database->registerMigrations(std::string(brellin_lib::kDatabaseUrl), brellin_lib::databaseMigrations());
  CommandSet set = sqlCommandSet(database);
  const json db = {{"db", "sqlite:brellin.db"}};

  const json one = {{"db", "sqlite:brellin.db"}, {"query", "SELECT 1"}};
  EXPECT_EQ(run(set, "select", one), refused("database sqlite:brellin.db not loaded"));
  EXPECT_EQ(run(set, "load", db), ok("sqlite:brellin.db"));
  // The bound 7 comes back as 7.0 while the literal 2 stays an integer.
  EXPECT_EQ(run(set, "select", json{{"db", "sqlite:brellin.db"}, {"query", "SELECT ? AS a, 2 AS b"}, {"values", {7}}}),
            ok(json::parse(R"([{"a":7.0,"b":2}])")));
  // `values` may be left out; other shapes are refused before SQLite sees them.
  EXPECT_EQ(run(set, "select", json{{"db", "sqlite:brellin.db"}, {"query", "SELECT 1 AS one"}}),
            ok(json::parse(R"([{"one":1}])")));
  EXPECT_EQ(run(set, "select", json{{"db", "sqlite:brellin.db"}, {"query", "SELECT 1"}, {"values", "1"}}),
            refused("invalid arguments for command plugin:sql|select: `values` must be an array"));
  EXPECT_EQ(run(set, "execute", json{{"db", "sqlite:brellin.db"}}),
            refused("invalid arguments for command plugin:sql|execute: `query` must be text"));
  EXPECT_EQ(run(set, "load", json{{"db", 1}}),
            refused("invalid arguments for command plugin:sql|load: `db` must be text"));

  // Once exit is requested, queries are interrupted; after kExit the database counts as not
  // loaded.
  set.onEvent(RunEvent::kExitRequested);
  EXPECT_EQ(run(set, "select", one), refused("error returned from database: (code: 9) interrupted"));
  set.onEvent(RunEvent::kExit);
  EXPECT_EQ(run(set, "select", one), refused("database sqlite:brellin.db not loaded"));
}

TEST(SqlCommands, CursorsTakeThePageArgumentsAndGoWithThePage) {
  TempDir config;
  sql::SqlCommandSetOptions options;
  options.configDirectory = [&] { return sql::Result<fs::path>::Ok(config.path); };
  CommandSet set = sqlCommandSet(std::make_shared<sql::SqlCommandSet>(std::move(options)));
  ASSERT_EQ(run(set, "load", json{{"db", "sqlite:brellin.db"}}), ok("sqlite:brellin.db"));
  json query = {{"db", "sqlite:brellin.db"},
                {"query", "SELECT value AS n FROM json_each(?)"},
                {"values", {"[1,2,3]"}},
                {"rows", 2}};

  // Cursor numbers start at 1. With rows = 2 the first fetch returns only the first two of the
  // three values, together with the column names.
  EXPECT_EQ(run(set, "open_cursor", query), ok(1));
  EXPECT_EQ(run(set, "fetch_rows", json{{"cursor", 1}}), R"({"ok":true,"value":{"rows":[[1],[2]],"columns":["n"]}})");
  const std::string prefix = "invalid arguments for command plugin:sql|open_cursor: ";
  for (const auto& [rows, error] :
       {std::pair{json(0), "`rows` must be 1 or more"}, std::pair{json(), "`rows` must be a whole number"},
        std::pair{json(2.5), "`rows` must be a whole number"}}) {
    json wrong = query;
    // A null entry in the table stands for leaving `rows` out altogether.
    if (rows.is_null()) wrong.erase("rows");
    else wrong["rows"] = rows;
    EXPECT_EQ(run(set, "open_cursor", wrong), refused(prefix + error)) << rows;
  }
  EXPECT_EQ(run(set, "open_cursor", json{{"db", "sqlite:brellin.db"}}), refused(prefix + "`query` must be text"));
  EXPECT_EQ(run(set, "fetch_rows", json{{"cursor", -1}}),
            refused("invalid arguments for command plugin:sql|fetch_rows: `cursor` must be a whole number"));

  EXPECT_EQ(run(set, "open_cursor", query), ok(2));
  EXPECT_EQ(run(set, "close_cursor", json{{"cursor", 2}}), ok(nullptr));
  EXPECT_EQ(run(set, "fetch_rows", json{{"cursor", 2}}), refused("no cursor numbered 2 is open"));
  // A page load closes every cursor still open.
  set.onEvent(RunEvent::kPageLoad);
  EXPECT_EQ(run(set, "fetch_rows", json{{"cursor", 1}}), refused("no cursor numbered 1 is open"));
}

// The answer's text goes on as the result's envelope, and its share of the budget with it, which
// also counts the copies made on the way: given back only when the result is dropped, once the
// page has the answer.
TEST(SqlCommands, AnAnswerHoldsItsShareOfTheBudgetUntilItIsDropped) {
  TempDir config;
  // The budget is 16 MiB. The 2,000,000-byte zeroblob is encoded as an array of numbers and
  // X'00ff' as [0,255], so the envelope is several times the data's size.
  const sql::AnswerBudget budget(16 << 20);
  sql::SqlCommandSetOptions options;
  options.configDirectory = [&] { return sql::Result<fs::path>::Ok(config.path); };
  options.answerBudget = budget;
  CommandSet set = sqlCommandSet(std::make_shared<sql::SqlCommandSet>(std::move(options)));
  ASSERT_EQ(run(set, "load", json{{"db", "sqlite:brellin.db"}}), ok("sqlite:brellin.db"));

  CommandCall call;
  call.identifier = "plugin:sql|select";
  call.args = {{"db", "sqlite:brellin.db"}, {"query", "SELECT zeroblob(2000000) AS v, X'00ff' AS w"}};
  std::optional<CommandResult> answer;
  set.handlers.at("select").run(std::move(call),
                                Responder("select", [&](CommandResult r) { answer.emplace(std::move(r)); }));
  ASSERT_TRUE(answer);
  const json expected = {{{"v", std::vector<int>(2000000, 0)}, {"w", {0, 255}}}};
  EXPECT_EQ(answer->envelope(), ok(expected));
  // Held is at least the envelope's length; countCopies adds exactly its argument, and dropping
  // the result brings the total back to zero.
  EXPECT_GE(budget.held(), answer->envelope().size());
  const std::size_t held = budget.held();
  answer->countCopies(1000);  // WebKit's copies while the page takes it
  EXPECT_EQ(budget.held(), held + 1000);
  answer.reset();
  EXPECT_EQ(budget.held(), 0u);
}

struct ConfigHomeCase {
  const char* name;
  std::optional<std::string> xdg;  // below the temporary home
  std::string expected;            // below the temporary home
};

TEST(PathCommands, AnswersTheDatabaseFoldersLocationWithoutCreatingIt) {
  const CommandSet path = pathCommandSet(std::string(quorvex::kApplicationIdentifier));
  // XDG_CONFIG_HOME, when set, takes the place of HOME/.config.
  for (const ConfigHomeCase& c : {ConfigHomeCase{"XDG_CONFIG_HOME", "xdg", "xdg/za.co.quorvex.app"},
                                  ConfigHomeCase{"HOME", std::nullopt, ".config/za.co.quorvex.app"}}) {
    SCOPED_TRACE(c.name);
    TempDir home;
    sql::testing::ScopedEnvironment homeVariable("HOME", home.path.string());
    sql::testing::ScopedEnvironment xdgVariable("XDG_CONFIG_HOME",
                                                c.xdg ? std::optional((home.path / *c.xdg).string()) : std::nullopt);
    const fs::path expected = home.path / c.expected;
    EXPECT_EQ(run(path, "resolve_directory", json{{"directory", "appConfig"}}), ok(expected.string()));
    // Resolving the directory creates nothing, so the temporary home stays empty.
    EXPECT_TRUE(fs::is_empty(home.path));

    // The answer is where the database load puts the file.
    sql::SqlCommandSetOptions options;
    options.configDirectory = [] { return sql::userConfigDirectory(quorvex::kApplicationIdentifier); };
    auto database = std::make_shared<sql::SqlCommandSet>(std::move(options));
    CommandSet sqlSet = sqlCommandSet(database);
    EXPECT_EQ(run(sqlSet, "load", json{{"db", "sqlite:brellin.db"}}), ok("sqlite:brellin.db"));
    EXPECT_TRUE(fs::is_regular_file(expected / "brellin.db"));
    // Closes the database before the temporary home is removed at the end of the iteration.
    database->closeAll();
  }
}

TEST(PathCommands, RefusesEveryOtherQuestion) {
  TempDir home;
  sql::testing::ScopedEnvironment homeVariable("HOME", home.path.string());
  sql::testing::ScopedEnvironment xdgVariable("XDG_CONFIG_HOME", std::nullopt);
  const CommandSet path = pathCommandSet(std::string(quorvex::kApplicationIdentifier));
  const std::string prefix = "invalid arguments for command plugin:path|resolve_directory: ";
  const std::string notAppConfig = prefix + "`directory` must be \"appConfig\"";
  // Only the exact text "appConfig" is accepted: case, an appended "/.." and an empty string are
  // refused, and so is any extra argument.
  const std::pair<json, std::string> cases[] = {
      {json::object(), prefix + "`directory` must be text"},
      {json{{"directory", 13}}, prefix + "`directory` must be text"},
      {json{{"directory", nullptr}}, prefix + "`directory` must be text"},
      {json{{"directory", "home"}}, notAppConfig},
      {json{{"directory", "AppConfig"}}, notAppConfig},
      {json{{"directory", "appConfig/.."}}, notAppConfig},
      {json{{"directory", ""}}, notAppConfig},
      {json{{"directory", "appConfig"}, {"path", "../../.ssh"}}, prefix + "unexpected argument `path`"},
  };
  for (const auto& [args, text] : cases) EXPECT_EQ(run(path, "resolve_directory", args), refused(text)) << args;
  EXPECT_EQ(path.handlers.size(), 1u);
  EXPECT_TRUE(fs::is_empty(home.path));
}

}  // namespace
}  // namespace shell
