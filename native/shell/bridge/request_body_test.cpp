/*
 * Feeds in-memory streams of chosen sizes to readRequestBody and spins the default main context
 * until the callback fires. It then checks acceptance, the exact bytes, that the stream is closed,
 * and how far it was read.
 */
#include "shell/bridge/request_body.h"

#include <gtest/gtest.h>

#include <numeric>
#include <optional>

namespace shell {
namespace {

struct BodyCase {
  std::size_t size;
  std::optional<std::uint64_t> declared;
  std::size_t limit;
  bool accepted;
  std::size_t mostRead;  // how far into the stream the reader may get
};

TEST(ReadRequestBody, ReadsUpToTheLimitAndRefusesLongerBodiesEarly) {
  const std::size_t mib = 1u << 20;
  // In the last case the declared size of 1 is ignored. Reads of 1 MiB bring filled to 2 MiB, then
  // room is min(1 MiB, 2 MiB + 1 - 2 MiB) = 1 byte. That read makes filled 2 MiB + 1, which passes
  // the limit.
  const BodyCase cases[] = {
      {0, std::nullopt, 10, true, 0},
      {10, std::nullopt, 10, true, 10},
      {10, 10, 10, true, 10},
      {3 * mib + 7, 3 * mib + 7, 4 * mib, true, 3 * mib + 7},
      {11, std::nullopt, 10, false, 11},
      {11, 11, 10, false, 0},                     // declared too large: nothing is read
      {5 * mib, 1, 2 * mib, false, 2 * mib + 1},  // a false declaration does not lift the limit
  };
  for (const BodyCase& c : cases) {
    std::vector<std::uint8_t> body(c.size);
    // The byte values wrap at 256, so a chunk written at the wrong offset fails the comparison.
    std::iota(body.begin(), body.end(), std::uint8_t{0});
    GInputStream* stream = g_memory_input_stream_new_from_data(body.data(), static_cast<gssize>(body.size()), nullptr);
    std::optional<context::Result<std::vector<std::uint8_t>>> outcome;
    readRequestBody(stream, c.declared, c.limit, [&](auto result) { outcome.emplace(std::move(result)); });
    while (!outcome) g_main_context_iteration(nullptr, TRUE);
    EXPECT_LE(static_cast<std::size_t>(g_seekable_tell(G_SEEKABLE(stream))), c.mostRead) << c.size;
    EXPECT_TRUE(g_input_stream_is_closed(stream)) << c.size;
    g_object_unref(stream);
    ASSERT_EQ(outcome->ok(), c.accepted) << c.size << (outcome->ok() ? "" : outcome->error());
    if (c.accepted) EXPECT_EQ(outcome->value(), body) << c.size;
    else EXPECT_EQ(outcome->error(), "request body too large");
  }
}

}  // namespace
}  // namespace shell
