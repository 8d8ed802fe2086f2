#include "schema/answer_budget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace sql {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

TEST(AnswerBudget, SharesTakeUpToTheLimitTogetherAndGiveEverythingBackOnce) {
  AnswerBudget budget(4 * kMiB);
  {
    AnswerBudget::Share first = budget.share();
    ASSERT_TRUE(first.grow(3 * kMiB));
    AnswerBudget::Share second = budget.share();
    EXPECT_FALSE(second.grow(2 * kMiB));  // refused whole: nothing taken
    EXPECT_EQ(budget.held(), 3 * kMiB);
    EXPECT_TRUE(second.grow(kMiB / 2));
    first.release(kMiB);
    EXPECT_TRUE(second.grow(kMiB + kMiB / 2));
    EXPECT_EQ(budget.held(), 4 * kMiB);

    AnswerBudget::Share moved = std::move(second);  // only the holder gives back
    AnswerBudget::Share replaced = budget.share();
    replaced = std::move(first);
    EXPECT_EQ(budget.held(), 4 * kMiB);
  }
  EXPECT_EQ(budget.held(), 0u);
}

// A large answer taking the budget, or copies counted past it, hold up other large answers but not
// the page's ordinary reads.
TEST(AnswerBudget, EveryShareMayHoldItsFirstMiBWhateverTheOthersHold) {
  AnswerBudget budget(4 * kMiB);
  AnswerBudget::Share large = budget.share();
  ASSERT_TRUE(large.grow(4 * kMiB));
  large.growPastLimit(3 * kMiB);
  EXPECT_EQ(budget.held(), 7 * kMiB);

  AnswerBudget::Share small = budget.share();
  EXPECT_TRUE(small.grow(kMiB / 2));
  EXPECT_TRUE(small.grow(kMiB / 2));
  EXPECT_FALSE(small.grow(1));
  EXPECT_FALSE(budget.share().grow(kMiB + 1));
  EXPECT_TRUE(small.grow(0));  // a text that fits its buffer takes nothing more

  large = AnswerBudget::Share();
  EXPECT_TRUE(small.grow(2 * kMiB));
  EXPECT_TRUE(AnswerBudget::Share().grow(0));
  EXPECT_FALSE(AnswerBudget::Share().grow(1));  // of no budget
}

TEST(AnswerBudget, SharesTakenAtOnceNeverTogetherPassTheLimit) {
  AnswerBudget budget(5 * kMiB);  // room for two shares of 2 MiB
  std::atomic<int> holding{0};
  std::atomic<int> mostHolding{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int round = 0; round < 2000; ++round) {
        AnswerBudget::Share share = budget.share();
        if (!share.grow(2 * kMiB)) continue;
        const int now = holding.fetch_add(1) + 1;
        int most = mostHolding.load();
        while (now > most && !mostHolding.compare_exchange_weak(most, now)) {
        }
        holding.fetch_sub(1);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_LE(mostHolding.load(), 2);
  EXPECT_EQ(budget.held(), 0u);
}

}  // namespace
}  // namespace sql
