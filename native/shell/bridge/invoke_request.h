#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "context/result.h"
#include "shell/bridge/command_set.h"

namespace shell {

// A call as the bridge received it, not yet checked or decoded.
struct InvokeRequest {
  std::string identifier;
  // JSON requests: the page's JSON text {"args": <object>, "headers": {<name>: <text>}}; both
  // fields may be missing.
  std::string payload;
  // Binary requests: the body's bytes and the request's headers. `payload` is unused then.
  std::optional<std::vector<std::uint8_t>> body;
  std::map<std::string, std::string> headers;
};

// How deep arrays and objects may nest in a call's arguments, the arguments object counting as
// the first level.
inline constexpr std::size_t kMaxArgumentDepth = 64;

// The longest request, JSON text or binary body, that is read at all (whole MiB): a larger one is
// refused before it is parsed or held.
inline constexpr std::size_t kMaxRequestBytes = std::size_t{512} << 20;

// Fills the arguments, bytes and headers of `call` from `request`. Fails with a message naming
// the command when the payload is longer than `maxPayloadBytes` or not JSON, the arguments are not
// an object or nest deeper than kMaxArgumentDepth, or a header value is not text. Header names come
// out in lower case; a lone surrogate in any text of a JSON request comes out as U+FFFD. Any thread.
context::Status decodeInvokeRequest(InvokeRequest request, CommandCall& call,
                                    std::size_t maxPayloadBytes = kMaxRequestBytes);

}  // namespace shell
