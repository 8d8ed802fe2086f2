#include <gtest/gtest.h>

#include <map>

#include "context/permission_table.h"

namespace context {
namespace {

PermissionAuthority mainWindowAuthority() {
  auto table = mainWindowPermissionTable();
  EXPECT_TRUE(table.ok());
  return PermissionAuthority(permissionManifests(), std::move(table).value());
}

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
  CallOrigin origin = c.localOrigin ? CallOrigin::local() : CallOrigin::remote("https://evil.example/");
  auto access = authority.resolveAccess(c.command, c.window, c.webview, origin);
  EXPECT_EQ(access.ok(), c.admitted) << c.command << " from " << c.window;
  if (access.ok())
    EXPECT_EQ(access.value().size(), 1u);
  else
    EXPECT_EQ(access.error(), "Command " + std::string(c.command) + " not allowed by ACL");
}

INSTANTIATE_TEST_SUITE_P(
    Calls, AccessCheckTest,
    testing::Values(
        AccessCase{"plugin:sql|select", "main", "main", true, true},
        AccessCase{"plugin:sql|load", "main", "main", true, true},
        AccessCase{"plugin:sql|execute", "main", "main", true, true},
        AccessCase{"plugin:fs|write_file", "main", "main", true, true},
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

TEST(PermissionTableTest, GrantsExactlyTheListedCommandsPerSet) {
  auto table = mainWindowPermissionTable();
  ASSERT_TRUE(table.ok());
  std::map<std::string, int> perSet;
  for (const auto& [command, entries] : table.value().allowedCommands) {
    ASSERT_TRUE(command.starts_with("plugin:")) << command;
    ++perSet[command.substr(7, command.find('|') - 7)];
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<LocalContent>(entries[0].origin));
    EXPECT_FALSE(entries[0].scope.has_value());
  }
  EXPECT_EQ(table.value().allowedCommands.size(), 101u);
  EXPECT_EQ(perSet, (std::map<std::string, int>{{"app", 8}, {"dialog", 1}, {"event", 4}, {"fs", 3}, {"image", 5},
                                               {"menu", 22}, {"opener", 2}, {"path", 8}, {"resources", 1},
                                               {"sql", 3}, {"tray", 12}, {"webview", 4}, {"window", 28}}));
  EXPECT_TRUE(table.value().deniedCommands.empty());
  EXPECT_TRUE(table.value().commandScopes.empty());
}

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
  EXPECT_FALSE(authority.globalScope("sql").has_value());
  EXPECT_FALSE(authority.commandScope(0).has_value());
}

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

  EXPECT_EQ(authority.resolveAccess("plugin:x|a", "main", "main", CallOrigin::local()).value().size(), 1u);
  EXPECT_TRUE(authority.resolveAccess("plugin:x|a", "w", "v", CallOrigin::remote("https://trusted.example/p")).ok());
  EXPECT_FALSE(authority.resolveAccess("plugin:x|a", "main", "v", CallOrigin::remote("https://other.example/")).ok());
  EXPECT_EQ(authority.resolveAccess("plugin:x|b", "main", "main", CallOrigin::local()).error(),
            "Command plugin:x|b not allowed by ACL");
}

TEST(PermissionAuthorityTest, NamesTheRefusalsWithTheCommandAsSent) {
  EXPECT_EQ(commandNotAllowedMessage("plugin:fs|read_file"), "Command plugin:fs|read_file not allowed by ACL");
  EXPECT_EQ(commandNotFoundMessage("plugin:tray|new"), "Command plugin:tray|new not found");
}

TEST(PermissionManifestTest, DescribesTheFourteenGroups) {
  std::vector<std::string> names;
  for (const PermissionManifest& manifest : permissionManifests()) names.push_back(manifest.name);
  EXPECT_EQ(names, (std::vector<std::string>{"core", "core:app", "core:event", "core:image", "core:menu",
                                             "core:path", "core:resources", "core:tray", "core:webview",
                                             "core:window", "dialog", "fs", "opener", "sql"}));
}

}  // namespace
}  // namespace context
