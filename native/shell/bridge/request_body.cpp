/*
 * Reads a request body without blocking, in reads of at most 1 MiB into one buffer. A heap-held
 * Reading carries the stream, the limit and the callback from one GIO callback to the next.
 * readRequestBody refuses an oversized declared size at once; otherwise readMore keeps issuing
 * reads until end of stream, a read error or passing the limit. finish then closes the stream and
 * calls `done` exactly once.
 */
#include "shell/bridge/request_body.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace shell {
namespace {

constexpr std::size_t kChunkBytes = 1u << 20;

// Holds its own reference to the stream. The destructor closes and releases the stream, so every
// path that drops the Reading lets go of it.
struct Reading {
  Reading(GInputStream* s, std::size_t l, std::function<void(context::Result<std::vector<std::uint8_t>>)> d)
      : stream(G_INPUT_STREAM(g_object_ref(s))), limit(l), done(std::move(d)) {}
  Reading(const Reading&) = delete;
  Reading& operator=(const Reading&) = delete;
  ~Reading() {
    g_input_stream_close(stream, nullptr, nullptr);
    g_object_unref(stream);
  }

  GInputStream* const stream;
  const std::size_t limit;
  std::function<void(context::Result<std::vector<std::uint8_t>>)> done;
  std::vector<std::uint8_t> bytes;
  std::size_t filled = 0;
};

// `done` is moved out first, because reset() destroys the Reading that holds it.
void finish(std::unique_ptr<Reading> reading, context::Result<std::vector<std::uint8_t>> outcome) {
  auto done = std::move(reading->done);
  reading.reset();  // the stream is closed before the answer goes out
  done(std::move(outcome));
}

// Example: with limit 10 and nothing yet read, room is 11. An 11-byte stream gives filled 11,
// which is refused. A 10-byte stream gives filled 10, then a read of 0, which is accepted.
void readMore(std::unique_ptr<Reading> reading) {
  // One byte past the limit is asked for, so a body of exactly the limit is told from a longer one.
  const std::size_t room = std::min(kChunkBytes, reading->limit + 1 - reading->filled);
  if (reading->bytes.size() < reading->filled + room) reading->bytes.resize(reading->filled + room);
  // Ownership passes through the gpointer and is taken back by the callback's unique_ptr, so
  // exactly one owner exists at any time.
  Reading* raw = reading.release();
  g_input_stream_read_async(
      raw->stream, raw->bytes.data() + raw->filled, room, G_PRIORITY_DEFAULT, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Reading> reading(static_cast<Reading*>(data));
        GError* error = nullptr;
        const gssize read = g_input_stream_read_finish(G_INPUT_STREAM(source), result, &error);
        if (read < 0) {
          std::string why = error ? error->message : "unknown error";
          g_clear_error(&error);
          return finish(std::move(reading), context::Error{"failed to read the request body: " + why});
        }
        reading->filled += static_cast<std::size_t>(read);
        // Checked before the end-of-stream test, so a read that passes the limit is refused even
        // if the stream has ended.
        if (reading->filled > reading->limit) return finish(std::move(reading), context::Error{kBodyTooLarge});
        // A read of zero means end of stream. The buffer was sized for filled + room, so it is
        // trimmed to the bytes actually read.
        if (read == 0) {
          reading->bytes.resize(reading->filled);
          auto bytes = std::move(reading->bytes);
          return finish(std::move(reading), std::move(bytes));
        }
        readMore(std::move(reading));
      },
      raw);
}

}  // namespace

void readRequestBody(GInputStream* stream, std::optional<std::uint64_t> declaredSize, std::size_t limit,
                     std::function<void(context::Result<std::vector<std::uint8_t>>)> done) {
  auto reading = std::make_unique<Reading>(stream, limit, std::move(done));
  // Refused before readMore, so no byte is read; finish still closes the stream.
  if (declaredSize && *declaredSize > limit) return finish(std::move(reading), context::Error{kBodyTooLarge});
  // The declared size saves growing the buffer; it is a hint only, the read itself is bounded.
  if (declaredSize) reading->bytes.reserve(static_cast<std::size_t>(*declaredSize) + 1);
  readMore(std::move(reading));
}

}  // namespace shell
