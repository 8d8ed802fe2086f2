#include <cctype>
#include <charconv>
#include <string>

#include "context/app_configuration.h"

namespace context {
namespace {

// RFC 3986: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." )
bool validScheme(std::string_view s) {
  if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
  return true;
}

bool validHostCharacter(char c) {
  // Brackets and ':' admit IPv6 literals such as "[::1]". '@' is not allowed, so a URL with user
  // info is invalid.
  return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("-._~[]:").find(c) != std::string_view::npos;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

Result<Url> Url::parse(std::string_view text) {
  Error invalid{"invalid URL: \"" + std::string(text) + "\""};
  auto colon = text.find("://");
  if (colon == std::string_view::npos || !validScheme(text.substr(0, colon))) return invalid;
  Url url;
  url.scheme = lower(text.substr(0, colon));
  std::string_view rest = text.substr(colon + 3);
  auto pathStart = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, pathStart);
  url.path = pathStart == std::string_view::npos ? "/" : std::string(rest.substr(pathStart));
  // The port is what follows the last ":" outside an IPv6 literal's brackets.
  auto portColon = authority.rfind(':');
  // "[::1]:8080" gives port 8080. In "[::1]" the last ':' comes before ']', so no port is read.
  if (portColon != std::string_view::npos && authority.find(']', portColon) == std::string_view::npos) {
    std::string_view digits = authority.substr(portColon + 1);
    std::uint16_t port = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    // An empty port as in "host:", non-digits, or a value above 65535, which is out of uint16
    // range, all fail.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return invalid;
    url.port = port;
    authority = authority.substr(0, portColon);
  }
  if (authority.empty()) return invalid;
  for (char c : authority)
    if (!validHostCharacter(c)) return invalid;
  url.host = lower(authority);
  return url;
}

// Prints the lower-cased scheme and host, and the port only when one was given.
std::string Url::toString() const {
  std::string text = scheme + "://" + host;
  if (port) text += ":" + std::to_string(*port);
  return text + path;
}

}  // namespace context
