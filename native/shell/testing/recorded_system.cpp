/*
 * Stands in for the save panel and the system's handlers with files. Saves are answered from a
 * prepared file and their requests written as JSON. Opened addresses, revealed paths and issued
 * page keys are appended as lines to log files.
 */
#include <fstream>
#include <nlohmann/json.hpp>

#include "shell/testing/test_hooks.h"

namespace shell::testing {
namespace {

void appendLine(const std::string& file, const std::string& line) {
  std::ofstream out(file, std::ios::app);
  out << line << '\n';
}

// A missing or empty file gives an empty line. Trailing carriage returns and spaces are cut, so
// "cancel" followed by a carriage return still reads as cancel.
std::string firstLine(const std::string& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

nlohmann::json requestJson(const SaveRequest& request) {
  nlohmann::json filters = nlohmann::json::array();
  for (const FileFilter& filter : request.filters)
    filters.push_back({{"name", filter.name}, {"extensions", filter.extensions}});
  // An absent title or default path becomes JSON null, e.g.
  // {"title":null,"defaultPath":"a.txt","filters":[]}.
  return {{"title", request.title ? nlohmann::json(*request.title) : nlohmann::json(nullptr)},
          {"defaultPath", request.defaultPath ? nlohmann::json(*request.defaultPath) : nlohmann::json(nullptr)},
          {"filters", filters}};
}

}  // namespace

SavePanel answerFileSavePanel(std::string answerFile) {
  return [answerFile](const SaveRequest& request, CallerWindow*, std::function<void(std::optional<std::string>)> done) {
    // The request file is replaced before the answer is read, so it holds only the latest save,
    // and done runs before this call returns.
    std::ofstream(answerFile + ".request.json", std::ios::trunc) << requestJson(request).dump() << '\n';
    std::string answer = firstLine(answerFile);
    // No prepared answer reads as cancel, so a forgetful test never waits for a person.
    if (answer.empty() || answer == "cancel") return done(std::nullopt);
    done(answer);
  };
}

UriLauncher recordingUriLauncher(std::string logFile) {
  // Each call appends one line and returns an ok status without opening anything.
  return [logFile](const std::string& uri) -> context::Status {
    appendLine(logFile, "open " + uri);
    return context::okStatus();
  };
}

ItemRevealer recordingItemRevealer(std::string logFile) {
  return [logFile](const std::string& path) -> context::Status {
    appendLine(logFile, "reveal " + path);
    return context::okStatus();
  };
}

void recordPageKeys(brellin_lib::StartupOverrides& overrides, std::string logFile) {
  auto previous = std::move(overrides.hooks.pageKeyIssued);
  overrides.hooks.pageKeyIssued = [previous, logFile](const std::string& key) {
    if (previous) previous(key);
    appendLine(logFile, key);
  };
}

}  // namespace shell::testing
