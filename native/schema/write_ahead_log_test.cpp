#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "schema/test_support.h"

// The write-ahead log after a large write: checkpointed and truncated beside the requests, as far as
// other connections allow without waiting for them, and the saves and reads around it succeed.

namespace sql::testing {
namespace {

constexpr std::int64_t kBound = std::int64_t{1} << 20;

class WriteAheadLog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(commands_.load(kUrl).ok());
    RawDatabase(file()).exec("CREATE TABLE t (n INTEGER, filler BLOB)");
  }
  std::filesystem::path file() const { return directory_.path() / "scratch.db"; }
  std::uintmax_t logSize() const {
    std::error_code missing;
    const std::uintmax_t size = std::filesystem::file_size(file().string() + "-wal", missing);
    return missing ? 0 : size;
  }
  // About 4 MiB of rows.
  Result<Json> largeWrite(int n) {
    return commands_.execute(kUrl,
                             "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 400) "
                             "INSERT INTO t SELECT ?, randomblob(10000) FROM c",
                             {n});
  }
  Result<Json> smallWrite(int n) { return commands_.execute(kUrl, "INSERT INTO t VALUES (?, NULL)", {n}); }
  std::size_t checkpoints() { return answerOf(commands_.statistics(kUrl)).checkpoints; }
  // The checkpoint runs beside the requests: waits for the count to reach `count`.
  void waitForCheckpoints(std::size_t count) {
    while (checkpoints() < count) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  const std::string kUrl = "sqlite:scratch.db";
  TemporaryDirectory directory_;
  SqlCommandSet commands_{optionsFor(directory_.path(), {.busyTimeout = std::chrono::hours(1), .walBound = kBound})};
};

TEST_F(WriteAheadLog, IsTruncatedAfterAWriteThatGrewItPastTheBound) {
  answerOf(smallWrite(0));
  const std::uintmax_t small = logSize();
  EXPECT_LT(small, static_cast<std::uintmax_t>(kBound));
  EXPECT_GT(small, 0u) << "a write within the bound keeps its log";
  EXPECT_EQ(checkpoints(), 0u);
  answerOf(largeWrite(1));
  waitForCheckpoints(1);
  EXPECT_EQ(logSize(), 0u);
  EXPECT_EQ(RawDatabase(file()).scalar("SELECT count(*) FROM t"), "401");
}

// A reader of an older state holds the truncation back without being waited for (the busy timeout
// is an hour), and the next request that finds the log past its bound has it truncated.
TEST_F(WriteAheadLog, AReaderHoldsItBackUntilALaterRequest) {
  RawDatabase reader(file());
  reader.exec("BEGIN");
  EXPECT_EQ(reader.scalar("SELECT count(*) FROM t"), "0");
  answerOf(largeWrite(1));
  waitForCheckpoints(1);
  EXPECT_GT(logSize(), static_cast<std::uintmax_t>(kBound));
  reader.exec("COMMIT");
  EXPECT_EQ(answerOf(commands_.select(kUrl, "SELECT count(*) AS n FROM t", Json::array())).dump(), R"([{"n":400}])");
  waitForCheckpoints(2);
  EXPECT_EQ(logSize(), 0u);
}

TEST_F(WriteAheadLog, SavesAndReadsAroundItSucceed) {
  std::vector<std::thread> threads;
  std::vector<Result<Json>> answers(24, Result<Json>::Error("not run"));
  for (int i = 0; i < static_cast<int>(answers.size()); ++i) {
    threads.emplace_back([&, i] {
      answers[i] = i % 3 == 0   ? largeWrite(i)
                   : i % 3 == 1 ? smallWrite(i)
                                : rowsOf(commands_.select(kUrl, "SELECT count(*) AS n FROM t", Json::array()));
    });
  }
  for (auto& thread : threads) thread.join();
  for (const auto& answer : answers) EXPECT_TRUE(answer.ok()) << answer.error();
  // Whatever held the log back meanwhile, it is within its bound once nothing does: the small write
  // asks for a checkpoint, and a truncation turned away by the requests of the moment is retried.
  const std::size_t before = checkpoints();
  answerOf(smallWrite(100));
  while (logSize() > static_cast<std::uintmax_t>(kBound) && checkpoints() < before + 11)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_LE(logSize(), static_cast<std::uintmax_t>(kBound));
  EXPECT_EQ(RawDatabase(file()).scalar("SELECT count(*) FROM t"), std::to_string(8 * 400 + 9));
}

}  // namespace
}  // namespace sql::testing
