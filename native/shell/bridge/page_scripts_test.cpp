/*
 * Checks that pageScriptsInOrder keeps the order described, and that the filled scripts contain
 * the shell's constants and no leftover marks. It does this by searching the script texts for
 * exact fragments.
 */
#include "shell/bridge/page_scripts.h"

#include <gtest/gtest.h>

#include "shell/bridge/app_scheme.h"
#include "shell/commands/dialog_commands.h"
#include "shell/commands/opener_commands.h"

namespace shell {
namespace {

// A plain substring search. The expectations below depend on the exact quoting in the script
// texts, so changing quote style in those scripts breaks them.
bool has(std::string_view script, std::string_view part) { return script.find(part) != std::string_view::npos; }

// The fs and sql sets are built with std::nullopt and add no script. Only the opener's and the
// dialog's scripts follow the bridge, in the order the sets were pushed.
TEST(PageScripts, BridgeComesFirstThenTheSetsScriptsInRegistrationOrder) {
  std::vector<CommandSet> sets;
  sets.push_back(openerCommandSet(nullptr, nullptr));
  sets.push_back({"fs", {}, std::nullopt, nullptr, nullptr});
  sets.push_back(dialogCommandSet(nullptr, nullptr, nullptr));
  sets.push_back({"sql", {}, std::nullopt, nullptr, nullptr});
  EXPECT_EQ(pageScriptsInOrder(sets, "k3y"),
            (std::vector<std::string>{bridgeScript("k3y"), std::string(linkInterceptionScript()),
                                      std::string(dialogReplacementScript())}));
}

TEST(PageScripts, ScriptsUseTheBridgeTheShellServes) {
  const std::string bridge = bridgeScript("0123abcd");
  EXPECT_TRUE(has(bridge, "'__QUORVEX_IPC__'"));
  EXPECT_TRUE(has(bridge, "window.origin !== '" + std::string(kAppOrigin) + "'"));
  EXPECT_TRUE(has(bridge, "const key = '0123abcd';"));
  EXPECT_TRUE(has(bridge, "messageHandlers['" + std::string(kMessageHandlerName) + "']"));
  EXPECT_TRUE(has(bridge, "'" + std::string(kAppOrigin) + std::string(kIpcPath) + "'"));
  EXPECT_TRUE(has(bridge, "headers['" + std::string(kPageKeyHeader) + "'] = key;"));
  // Any '@' counts as an unfilled mark, so the bridge's text must contain no other '@'.
  EXPECT_FALSE(has(bridge, "@")) << "a mark was left unfilled";
  EXPECT_TRUE(has(linkInterceptionScript(), "__QUORVEX_IPC__"));
  EXPECT_TRUE(has(linkInterceptionScript(), "'plugin:opener|open_url'"));
  EXPECT_TRUE(has(dialogReplacementScript(), "'plugin:dialog|message'"));
  EXPECT_TRUE(has(dialogReplacementScript(), "'plugin:dialog|confirm'"));
}

// The key count script has one mark, @HANDLER@, and it is filled with kKeyCountHandlerName.
TEST(PageScripts, KeyCountPostsToItsOwnHandler) {
  const std::string script = keyCountScript();
  EXPECT_TRUE(has(script, "handlers['" + std::string(kKeyCountHandlerName) + "']"));
  EXPECT_TRUE(has(script, "event.isTrusted"));
  EXPECT_FALSE(has(script, "@")) << "a mark was left unfilled";
}

}  // namespace
}  // namespace shell
