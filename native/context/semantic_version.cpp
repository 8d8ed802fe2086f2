/*
 * Parses and prints semantic versions of the form major.minor.patch[-pre][+build]. parse first
 * splits off the build part at the first '+', then the pre-release at the first '-' of what
 * remains, and only then splits the numbers, so a build may contain '-'. Every failure returns one
 * message that quotes the whole input.
 */
#include <charconv>
#include <string>

#include "context/app_configuration.h"

namespace context {
namespace {

// The empty string does not count as digits, which makes empty numeric parts invalid.
bool isDigits(std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos; }

// Numeric parts carry no leading zeros, so "01" is not a version number.
bool parseNumber(std::string_view s, std::uint64_t& out) {
  if (!isDigits(s) || (s.size() > 1 && s[0] == '0')) return false;
  // A value beyond uint64 makes from_chars fail, so overlong numbers are rejected rather than
  // wrapped.
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
  return error == std::errc() && end == s.data() + s.size();
}

// Dot-separated identifiers of [0-9A-Za-z-]; pre-release numbers also without leading zeros.
bool validIdentifiers(std::string_view s, bool numericNoLeadingZero) {
  constexpr std::string_view kAllowed = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-";
  std::size_t start = 0;
  while (true) {
    std::size_t dot = s.find('.', start);
    // On the last part, npos as the length takes the rest. An empty part, as in "rc..1" or after a
    // trailing dot, fails below.
    std::string_view part = s.substr(start, dot == std::string_view::npos ? dot : dot - start);
    if (part.empty() || part.find_first_not_of(kAllowed) != std::string_view::npos) return false;
    // Only all-digit parts are checked: "rc.01" fails as a pre-release, "rc01" passes, and a build
    // accepts "001".
    if (numericNoLeadingZero && isDigits(part) && part.size() > 1 && part[0] == '0') return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

}  // namespace

Result<SemanticVersion> SemanticVersion::parse(std::string_view text) {
  Error invalid{"invalid semantic version: \"" + std::string(text) + "\""};
  SemanticVersion version;
  std::string_view rest = text;
  if (auto plus = rest.find('+'); plus != std::string_view::npos) {
    version.build = std::string(rest.substr(plus + 1));
    if (!validIdentifiers(version.build, false)) return invalid;
    rest = rest.substr(0, plus);
  }
  if (auto dash = rest.find('-'); dash != std::string_view::npos) {
    // Further dashes stay in the pre-release: "1.0.0-rc-1" gives "rc-1".
    version.preRelease = std::string(rest.substr(dash + 1));
    if (!validIdentifiers(version.preRelease, true)) return invalid;
    rest = rest.substr(0, dash);
  }
  auto firstDot = rest.find('.');
  auto secondDot = firstDot == std::string_view::npos ? firstDot : rest.find('.', firstDot + 1);
  if (secondDot == std::string_view::npos) return invalid;
  if (!parseNumber(rest.substr(0, firstDot), version.major) ||
      !parseNumber(rest.substr(firstDot + 1, secondDot - firstDot - 1), version.minor) ||
      !parseNumber(rest.substr(secondDot + 1), version.patch))
    return invalid;
  return version;
}

// Empty parts are omitted. parse never stores an empty part or a leading zero, so a parsed version
// prints back as its input.
std::string SemanticVersion::toString() const {
  std::string text = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  if (!preRelease.empty()) text += "-" + preRelease;
  if (!build.empty()) text += "+" + build;
  return text;
}

}  // namespace context
