#pragma once

#include <gio/gio.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "context/result.h"

namespace shell {

inline constexpr char kBodyTooLarge[] = "request body too large";

// Reads a request body from `stream` without blocking the main context of the calling thread,
// straight into one buffer, and calls `done` once on that thread with the bytes or an error text.
// A body declared larger than `limit` is refused before anything is read, and one that turns out
// larger is refused as soon as the read passes the limit, so at most `limit` bytes are ever held:
// both with kBodyTooLarge. Keeps its own reference to `stream` and closes it.
void readRequestBody(GInputStream* stream, std::optional<std::uint64_t> declaredSize, std::size_t limit,
                     std::function<void(context::Result<std::vector<std::uint8_t>>)> done);

}  // namespace shell
