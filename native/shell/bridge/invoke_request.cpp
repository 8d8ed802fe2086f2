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

context::Status decodePayload(const std::string& identifier, const std::string& payload, std::size_t maxBytes,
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
