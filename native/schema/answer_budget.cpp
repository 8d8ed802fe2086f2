/*
 * Keeps a byte budget shared by every share: each Share points at one Pool that holds the limit
 * and an atomic count of the bytes held. A share adds to that count as it grows, and subtracts
 * what it holds when it is released, moved over or destroyed.
 */
#include "schema/answer_budget.h"

#include <algorithm>
#include <utility>

namespace sql {

struct AnswerBudget::Share::Pool {
  const std::size_t limit;
  std::atomic<std::size_t> held{0};
};

AnswerBudget::AnswerBudget(std::size_t limit) : pool_(std::make_shared<Share::Pool>(limit)) {}

std::size_t AnswerBudget::limit() const { return pool_->limit; }

std::size_t AnswerBudget::held() const { return pool_->held.load(); }

AnswerBudget::Share::Share(Share&& other) noexcept
    : pool_(std::move(other.pool_)), bytes_(std::exchange(other.bytes_, 0)) {}

AnswerBudget::Share& AnswerBudget::Share::operator=(Share&& other) noexcept {
  if (this != &other) {
    release(bytes_);
    pool_ = std::move(other.pool_);
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

bool AnswerBudget::Share::grow(std::size_t bytes) {
  if (bytes == 0) return true;
  if (!pool_) return false;
  // The first MiB is granted without looking at the limit. For example, a share already holding
  // 0.5 MiB that asks for 0.3 MiB gets it, since 0.3 fits in the 0.5 MiB left of its grant.
  if (bytes_ < kGrantedToEveryShare && bytes <= kGrantedToEveryShare - bytes_) {
    growPastLimit(bytes);
    return true;
  }
  // Taken in one step, so that no two answers each see room that only one of them gets.
  std::size_t held = pool_->held.load();
  do {
    // Held can already be above the limit through growPastLimit or the free first MiBs, and the
    // first test stops limit - held from wrapping around.
    if (held > pool_->limit || bytes > pool_->limit - held) return false;
  } while (!pool_->held.compare_exchange_weak(held, held + bytes));
  bytes_ += bytes;
  return true;
}

void AnswerBudget::Share::growPastLimit(std::size_t bytes) {
  if (!pool_) return;
  pool_->held.fetch_add(bytes);
  bytes_ += bytes;
}

void AnswerBudget::Share::release(std::size_t bytes) {
  bytes = std::min(bytes, bytes_);
  if (bytes == 0) return;
  pool_->held.fetch_sub(bytes);
  bytes_ -= bytes;
}

}  // namespace sql
