/*
 * Tests the access decisions, table contents, global scopes, refusal texts and manifest list that
 * the program's own builders produce, plus a small hand-built table for denied commands and remote
 * origins. The parameterised suite drives resolveAccess with combinations of command, labels and
 * origin, and checks both admission and the exact refusal text. The table tests compare the
 * allowed map key for key with an expected list of 108 identifiers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "context/permission_table.h"

namespace context {
namespace {

// Builds the authority from the same two functions the program uses, so the tests see the real
// rights of the window "main".
PermissionAuthority mainWindowAuthority() {
  auto table = mainWindowPermissionTable();
  EXPECT_TRUE(table.ok());
  return PermissionAuthority(permissionManifests(), std::move(table).value());
}

// One call: the command identifier, the window and web-view labels, whether the page is local, and
// whether resolveAccess should admit it.
struct AccessCase {
  const char* command;
  const char* window;
  const char* webview;
  bool localOrigin;
  bool admitted;
};

class AccessCheckTest : public testing::TestWithParam<AccessCase> {};

TEST_P(AccessCheckTest, AdmitsOnlyGrantedCallsOfTheMainWindow) {
  const AccessCase& c = GetParam();
  PermissionAuthority authority = mainWindowAuthority();
  // Every entry of the main-window table is LocalContent, so any remote origin is refused; the
  // address only has to be some remote page.
  CallOrigin origin = c.localOrigin ? CallOrigin::local() : CallOrigin::remote("https://evil.example/");
  auto access = authority.resolveAccess(c.command, c.window, c.webview, origin);
  EXPECT_EQ(access.ok(), c.admitted) << c.command << " from " << c.window;
  // Each granted command carries exactly one entry, so an admitted call answers exactly one. A
  // refusal names the command exactly as sent.
  if (access.ok()) EXPECT_EQ(access.value().size(), 1u);
  else EXPECT_EQ(access.error(), "Command " + std::string(c.command) + " not allowed by ACL");
}

INSTANTIATE_TEST_SUITE_P(
    Calls, AccessCheckTest,
    testing::Values(AccessCase{"plugin:sql|select", "main", "main", true, true},
                    AccessCase{"plugin:sql|load", "main", "main", true, true},
                    AccessCase{"plugin:sql|execute", "main", "main", true, true},
                    AccessCase{"plugin:fs|write_file", "main", "main", true, true},
                    AccessCase{"plugin:sql|open_cursor", "main", "main", true, true},
                    AccessCase{"plugin:fs|stage_file", "main", "main", true, true},
                    AccessCase{"plugin:dialog|save", "main", "main", true, true},
                    AccessCase{"plugin:opener|open_url", "main", "main", true, true},
                    AccessCase{"plugin:window|internal_toggle_maximize", "main", "main", true, true},
                    AccessCase{"plugin:webview|internal_toggle_devtools", "main", "main", true, true},
                    AccessCase{"plugin:app|version", "main", "other", true, true},
                    // Granted commands from elsewhere.
                    AccessCase{"plugin:sql|select", "other", "other", true, false},
                    AccessCase{"plugin:sql|select", "main2", "main2", true, false},
                    AccessCase{"plugin:sql|select", "", "", true, false},
                    AccessCase{"plugin:sql|select", "main", "main", false, false},
                    AccessCase{"plugin:sql|fetch_rows", "other", "other", true, false},
                    AccessCase{"plugin:fs|commit_staged", "main", "main", false, false},
                    // Commands the table does not grant, and ones no set knows.
                    AccessCase{"plugin:sql|close", "main", "main", true, false},
                    AccessCase{"plugin:dialog|open", "main", "main", true, false},
                    AccessCase{"plugin:dialog|message", "main", "main", true, false},
                    AccessCase{"plugin:dialog|confirm", "main", "main", true, false},
                    AccessCase{"plugin:fs|read_file", "main", "main", true, false},
                    AccessCase{"plugin:fs|write_text_file", "main", "main", true, false},
                    AccessCase{"plugin:window|set_size", "main", "main", true, false},
                    AccessCase{"plugin:window|close", "main", "main", true, false},
                    AccessCase{"plugin:webview|create_webview", "main", "main", true, false},
                    AccessCase{"plugin:sql|selec", "main", "main", true, false},
                    AccessCase{"plugin:sql|SELECT", "main", "main", true, false},
                    AccessCase{"plugin:sql|select ", "main", "main", true, false},
                    AccessCase{"", "main", "main", true, false}));

// The allowed map iterates in key order, so granted comes out sorted and can be compared with the
// sorted expected names.
TEST(PermissionTableTest, GrantsExactlyTheListedCommands) {
  auto table = mainWindowPermissionTable();
  ASSERT_TRUE(table.ok());
  std::vector<std::string> granted;
  for (const auto& [command, entries] : table.value().allowedCommands) {
    granted.push_back(command);
    ASSERT_EQ(entries.size(), 1u) << command;
    // Every granted entry must be local-only and carry no per-command scope.
    EXPECT_TRUE(std::holds_alternative<LocalContent>(entries[0].origin)) << command;
    EXPECT_FALSE(entries[0].scope.has_value()) << command;
  }
  const std::map<std::string, std::vector<std::string>> expected = {
      {"app",
       {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "shell_version",
        "supports_multiple_windows", "version"}},
      {"dialog", {"save"}},
      {"event", {"emit", "emit_to", "listen", "unlisten"}},
      {"fs", {"append_staged", "commit_staged", "discard_staged", "open", "stage_file", "write", "write_file"}},
      {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
      {"menu",
       {"append",
        "create_default",
        "get",
        "insert",
        "is_checked",
        "is_enabled",
        "items",
        "new",
        "popup",
        "prepend",
        "remove",
        "remove_at",
        "set_accelerator",
        "set_as_app_menu",
        "set_as_help_menu_for_nsapp",
        "set_as_window_menu",
        "set_as_windows_menu_for_nsapp",
        "set_checked",
        "set_enabled",
        "set_icon",
        "set_text",
        "text"}},
      {"opener", {"open_url", "reveal_item_in_dir"}},
      {"path", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"}},
      {"resources", {"close"}},
      {"sql", {"close_cursor", "execute", "fetch_rows", "load", "open_cursor", "select"}},
      {"tray",
       {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_icon_with_as_template", "set_menu",
        "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"}},
      {"webview", {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
      {"window", {"activity_name",      "available_monitors", "current_monitor", "cursor_position",
                  "get_all_windows",    "inner_position",     "inner_size",      "internal_toggle_maximize",
                  "is_always_on_top",   "is_closable",        "is_decorated",    "is_enabled",
                  "is_focused",         "is_fullscreen",      "is_maximizable",  "is_maximized",
                  "is_minimizable",     "is_minimized",       "is_resizable",    "is_visible",
                  "monitor_from_point", "outer_position",     "outer_size",      "primary_monitor",
                  "scale_factor",       "scene_identifier",   "theme",           "title"}},
  };
  // Expected identifiers are built as "plugin:<set>|<command>", e.g. "plugin:sql|select", then
  // sorted byte-wise to match the map's key order.
  std::vector<std::string> names;
  for (const auto& [set, commands] : expected)
    for (const std::string& command : commands) names.push_back("plugin:" + set + "|" + command);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(granted, names);
  // 8 + 1 + 4 + 7 + 5 + 22 + 2 + 8 + 1 + 6 + 12 + 4 + 28 across the 13 sets gives 108.
  EXPECT_EQ(granted.size(), 108u);
  EXPECT_TRUE(table.value().deniedCommands.empty());
  EXPECT_TRUE(table.value().commandScopes.empty());
}

// dump() keeps the insertion order of the allow lists, so the expected text also fixes the order
// in which mainWindowPermissionTable lists the paths and URLs.
TEST(PermissionTableTest, CarriesTheTwoGlobalScopesInOrder) {
  PermissionAuthority authority = mainWindowAuthority();
  auto fs = authority.globalScope("fs");
  ASSERT_TRUE(fs.has_value());
  EXPECT_EQ(ScopeValue(fs->allow).dump(), R"([{"path":"$HOME/**"},{"path":"$DESKTOP/**"},{"path":"$DOWNLOAD/**"}])");
  EXPECT_TRUE(fs->deny.empty());
  auto opener = authority.globalScope("opener");
  ASSERT_TRUE(opener.has_value());
  EXPECT_EQ(ScopeValue(opener->allow).dump(),
            R"([{"url":"mailto:*"},{"url":"tel:*"},{"url":"http://*"},{"url":"https://*"}])");
  // A set with no global scope answers nullopt. Because the table has no command scopes, id 0
  // finds nothing.
  EXPECT_FALSE(authority.globalScope("sql").has_value());
  EXPECT_FALSE(authority.commandScope(0).has_value());
}

// Hand-built table: command a has a local entry for window "main" and a remote entry for any web
// view on one address pattern. Command b is both allowed and denied.
TEST(PermissionAuthorityTest, DeniedCommandsWinAndRemoteEntriesMatchTheirAddress) {
  PermissionTable table;
  PermissionEntry local;
  local.windows.push_back(GlobPattern::compile("main").value());
  PermissionEntry remote;
  remote.origin = RemoteUrl{GlobPattern::compile("https://trusted.example/*").value()};
  remote.webviews.push_back(GlobPattern::compile("*").value());
  table.allowedCommands["plugin:x|a"] = {local, remote};
  table.allowedCommands["plugin:x|b"] = {local};
  table.deniedCommands["plugin:x|b"] = {local};
  PermissionAuthority authority({}, std::move(table));

  // The local call matches only the local entry; the remote entry is dropped by origin, so exactly
  // one entry comes back.
  EXPECT_EQ(authority.resolveAccess("plugin:x|a", "main", "main", CallOrigin::local()).value().size(), 1u);
  // Window "w" matches no pattern, but web view "v" matches "*" and the address matches the remote
  // pattern, so the remote entry admits the call.
  EXPECT_TRUE(authority.resolveAccess("plugin:x|a", "w", "v", CallOrigin::remote("https://trusted.example/p")).ok());
  // The address misses the remote pattern, and the local entry rejects any remote origin. Nothing
  // admits, even though the window is "main".
  EXPECT_FALSE(authority.resolveAccess("plugin:x|a", "main", "v", CallOrigin::remote("https://other.example/")).ok());
  // The allowed entry would match, yet the denial is checked first and decides.
  EXPECT_EQ(authority.resolveAccess("plugin:x|b", "main", "main", CallOrigin::local()).error(),
            "Command plugin:x|b not allowed by ACL");
}

TEST(PermissionAuthorityTest, NamesTheRefusalsWithTheCommandAsSent) {
  EXPECT_EQ(commandNotAllowedMessage("plugin:fs|read_file"), "Command plugin:fs|read_file not allowed by ACL");
  EXPECT_EQ(commandNotFoundMessage("plugin:tray|new"), "Command plugin:tray|new not found");
}

// The expected order is "core", then the nine core groups in kCoreGroups order, then the four
// plugin manifests in the order permissionManifests appends them.
TEST(PermissionManifestTest, DescribesTheFourteenGroups) {
  std::vector<std::string> names;
  for (const PermissionManifest& manifest : permissionManifests()) names.push_back(manifest.name);
  EXPECT_EQ(names, (std::vector<std::string>{"core", "core:app", "core:event", "core:image", "core:menu", "core:path",
                                             "core:resources", "core:tray", "core:webview", "core:window", "dialog",
                                             "fs", "opener", "sql"}));
}

}  // namespace
}  // namespace context
