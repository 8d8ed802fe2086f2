/*
 * Builds the page scripts from the compiled-in texts, filling their marks with the shell's
 * constants and, for the bridge, with the page key. pageScriptsInOrder then puts the bridge first
 * and appends the script of each command set that has one.
 */
#include "shell/bridge/page_scripts.h"

#include <initializer_list>
#include <utility>

#include "shell/bridge/app_scheme.h"
#include "shell/bridge/page_script_text.h"

namespace shell {

namespace {

using Fill = std::pair<std::string_view, std::string_view>;

// Fills the marks one after another in list order, each one everywhere it occurs. After each
// replacement the search resumes past the inserted value, so a value that contains its own mark is
// not filled again. For example, "a@KEY@b@KEY@" with key "k3y" becomes "ak3ybk3y".
std::string filled(std::string_view text, std::initializer_list<Fill> fills) {
  std::string script(text);
  for (const auto& [mark, value] : fills)
    for (auto at = script.find(mark); at != std::string::npos; at = script.find(mark, at + value.size()))
      script.replace(at, mark.size(), value);
  return script;
}

}  // namespace

std::string bridgeScript(std::string_view pageKey) {
  return filled(page_script_text::bridge(), {{"@ORIGIN@", kAppOrigin},
                                             {"@KEY@", pageKey},
                                             {"@HANDLER@", kMessageHandlerName},
                                             {"@IPC_PATH@", kIpcPath},
                                             {"@BODY_SIZE@", kBodySizeHeader},
                                             {"@KEY_HEADER@", kPageKeyHeader}});
}

std::string keyCountScript() { return filled(page_script_text::keyCount(), {{"@HANDLER@", kKeyCountHandlerName}}); }

std::string_view linkInterceptionScript() { return page_script_text::linkInterception(); }

std::string_view dialogReplacementScript() { return page_script_text::dialogReplacement(); }

// The bridge is always first. Sets without a script add nothing, so four sets of which two carry a
// script give three strings.
std::vector<std::string> pageScriptsInOrder(const std::vector<CommandSet>& sets, std::string_view pageKey) {
  std::vector<std::string> scripts{bridgeScript(pageKey)};
  for (const CommandSet& set : sets)
    if (set.pageScript) scripts.push_back(*set.pageScript);
  return scripts;
}

}  // namespace shell
