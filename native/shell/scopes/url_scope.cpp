/*
 * Compiles the opener scope's allow and deny entries into text globs, then checks an address by
 * normalising its scheme and requiring a match in the allow list and none in the deny list.
 * Building fails on the first malformed entry.
 */
#include "shell/scopes/url_scope.h"

#include <algorithm>
#include <cctype>

namespace shell {
namespace {

context::Result<std::vector<context::GlobPattern>> compileUrls(const std::vector<context::ScopeValue>& values) {
  std::vector<context::GlobPattern> patterns;
  for (const context::ScopeValue& value : values) {
    // Anything but an object with a string "url" fails the whole scope, quoting the entry's JSON.
    if (!value.is_object() || !value.contains("url") || !value["url"].is_string())
      return context::Error{"opener scope entry without a text \"url\": " + value.dump()};
    auto pattern = context::GlobPattern::compile(value["url"].get<std::string>(), context::GlobMode::Text);
    if (!pattern) return context::Error{pattern.error()};
    patterns.push_back(std::move(pattern).value());
  }
  return patterns;
}

// The address with its scheme lower-cased, or nullopt when it has no valid scheme or contains a
// space or control character (which the system's handler might read differently).
std::optional<std::string> normalisedUrl(std::string_view url) {
  auto colon = url.find(':');
  if (colon == 0 || colon == std::string_view::npos || !std::isalpha(static_cast<unsigned char>(url[0])))
    return std::nullopt;
  std::string out(url);
  for (std::size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (c <= 0x20 || c == 0x7F) return std::nullopt;
    if (i < colon) {
      if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
      out[i] = static_cast<char>(std::tolower(c));
    }
  }
  return out;
}

bool anyMatches(const std::vector<context::GlobPattern>& patterns, const std::string& url) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [&url](const context::GlobPattern& pattern) { return pattern.matches(url); });
}

}  // namespace

context::Result<UrlScope> UrlScope::create(const context::CommandSetScope& opener) {
  auto allow = compileUrls(opener.allow);
  if (!allow) return context::Error{allow.error()};
  auto deny = compileUrls(opener.deny);
  if (!deny) return context::Error{deny.error()};
  UrlScope scope;
  scope.allow_ = std::move(allow).value();
  scope.deny_ = std::move(deny).value();
  return scope;
}

context::Result<std::string> UrlScope::admit(std::string_view url) const {
  auto normalised = normalisedUrl(url);
  // Deny is checked after allow and wins; the message quotes the address as given, not the
  // normalised one.
  if (!normalised || !anyMatches(allow_, *normalised) || anyMatches(deny_, *normalised))
    return context::Error{"Not allowed to open url " + std::string(url)};
  return std::move(*normalised);
}

}  // namespace shell
