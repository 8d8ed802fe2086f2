/*
 * Parses the save command's JSON into a SaveRequest. `options`, `title`, `defaultPath` and
 * `filters` may each be missing or null, which means absent. A value of the wrong type fails with
 * a message prefixed "invalid save panel options: ". The first error found ends parsing, so the
 * message names just one fault.
 */
#include "shell/commands/dialog_commands.h"

namespace shell {
namespace {

using json = nlohmann::ordered_json;

context::Error malformed(const std::string& why) { return {"invalid save panel options: " + why}; }

context::Result<std::optional<std::string>> optionalText(const json& options, const char* name) {
  auto value = options.find(name);
  // A missing key and an explicit null both mean absent, so {"title":null} parses as no title.
  if (value == options.end() || value->is_null()) return std::optional<std::string>();
  if (!value->is_string()) return malformed(std::string("`") + name + "` must be text");
  return std::optional<std::string>(value->get<std::string>());
}

context::Result<FileFilter> parseFilter(const json& filter) {
  if (!filter.is_object()) return malformed("a filter must be an object");
  auto name = filter.find("name");
  auto extensions = filter.find("extensions");
  if (name == filter.end() || !name->is_string()) return malformed("a filter's `name` must be text");
  if (extensions == filter.end() || !extensions->is_array()) return malformed("a filter's `extensions` must be a list");
  FileFilter parsed{name->get<std::string>(), {}};
  // One extension that is not text fails the whole filter, and through parseSaveRequest the whole
  // request.
  for (const json& extension : *extensions) {
    if (!extension.is_string()) return malformed("an extension must be text");
    parsed.extensions.push_back(extension.get<std::string>());
  }
  return parsed;
}

}  // namespace

context::Result<SaveRequest> parseSaveRequest(const json& args) {
  SaveRequest request;
  auto options = args.find("options");
  // Missing or null options give an empty request with no title, path or filters, rather than an
  // error.
  if (options == args.end() || options->is_null()) return request;
  if (!options->is_object()) return malformed("`options` must be an object");
  auto title = optionalText(*options, "title");
  if (!title) return context::Error{title.error()};
  // `title` is checked before `defaultPath`, so when both are malformed the message names `title`.
  auto defaultPath = optionalText(*options, "defaultPath");
  if (!defaultPath) return context::Error{defaultPath.error()};
  request.title = title.value();
  request.defaultPath = defaultPath.value();
  if (auto filters = options->find("filters"); filters != options->end() && !filters->is_null()) {
    if (!filters->is_array()) return malformed("`filters` must be a list");
    // Filters keep their order, and the first malformed one ends parsing with its message.
    for (const json& filter : *filters) {
      auto parsed = parseFilter(filter);
      if (!parsed) return context::Error{parsed.error()};
      request.filters.push_back(std::move(parsed).value());
    }
  }
  return request;
}

}  // namespace shell
