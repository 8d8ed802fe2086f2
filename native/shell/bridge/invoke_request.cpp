#include "shell/bridge/invoke_request.h"

#include <algorithm>
#include <cctype>

namespace shell {
namespace {

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

context::Error invalid(const std::string& identifier, const std::string& why) {
  return {"invalid arguments for command " + identifier + ": " + why};
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The UTF-16 unit that the escape \uXXXX at `at` names, or -1 when no such escape starts there.
int escapedUnit(const std::string& text, std::size_t at) {
  if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return -1;
  int unit = 0;
  for (std::size_t i = at + 2; i < at + 6; ++i) {
    const int digit = hexDigit(text[i]);
    if (digit < 0) return -1;
    unit = unit * 16 + digit;
  }
  return unit;
}

bool isHighSurrogate(int unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(int unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The page's JSON escapes a lone surrogate (half an emoji, pasted from a cut text) as \uD83D
// without its pair, which has no UTF-8 form and fails the whole parse: each becomes \uFFFD, of
// the same length, so the text is mended in place.
void replaceLoneSurrogateEscapes(std::string& json) {
  for (std::size_t at = json.find('\\'); at != std::string::npos; at = json.find('\\', at)) {
    const int unit = escapedUnit(json, at);
    if (unit < 0) {
      at += 2;  // any other escape, or one the parse refuses
    } else if (isHighSurrogate(unit) && isLowSurrogate(escapedUnit(json, at + 6))) {
      at += 12;
    } else {
      if (isHighSurrogate(unit) || isLowSurrogate(unit)) json.replace(at + 2, 4, "FFFD");
      at += 6;
    }
  }
}

context::Status decodePayload(const std::string& identifier, std::string& payload, std::size_t maxBytes,
                              CommandCall& call) {
  // The parsed form takes many times the text's size.
  if (payload.size() > maxBytes)
    return invalid(identifier, "the request is larger than " + std::to_string(maxBytes >> 20) + " MiB");
  // Copying, binding or printing a value recurses once per level: deeper ones are dropped while
  // they are read, and refused.
  bool tooDeep = false;
  using Json = nlohmann::ordered_json;
  auto limitDepth = [&tooDeep](int depth, Json::parse_event_t event, Json&) {
    const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    if (opens && depth > static_cast<int>(kMaxArgumentDepth)) tooDeep = true;
    return !tooDeep;
  };
  replaceLoneSurrogateEscapes(payload);
  Json parsed = Json::parse(payload, limitDepth, false);
  if (tooDeep)
    return invalid(identifier, "the arguments are nested deeper than " + std::to_string(kMaxArgumentDepth) + " levels");
  if (parsed.is_discarded() || !parsed.is_object()) return invalid(identifier, "the request is not a JSON object");
  if (auto args = parsed.find("args"); args != parsed.end() && !args->is_null()) {
    if (!args->is_object()) return invalid(identifier, "the arguments must be an object");
    call.args = std::move(*args);
  }
  if (auto headers = parsed.find("headers"); headers != parsed.end() && !headers->is_null()) {
    if (!headers->is_object()) return invalid(identifier, "the headers must be an object");
    for (auto& [name, value] : headers->items()) {
      if (!value.is_string()) return invalid(identifier, "the header " + name + " is not text");
      call.headers[lowerCase(name)] = value.get<std::string>();
    }
  }
  return context::okStatus();
}

}  // namespace

context::Status decodeInvokeRequest(InvokeRequest request, CommandCall& call, std::size_t maxPayloadBytes) {
  if (!request.body) return decodePayload(request.identifier, request.payload, maxPayloadBytes, call);
  call.body = std::move(request.body);
  for (auto& [name, value] : request.headers) call.headers[lowerCase(name)] = std::move(value);
  return context::okStatus();
}

}  // namespace shell
