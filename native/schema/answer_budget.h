#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

namespace sql {

// The memory that the answers being built hold together, bounded once for all of them. Each
// answer takes its bytes as a Share before it allocates them and gives them back when the share is
// dropped (the answer handed to the page, or failed). Copies of an AnswerBudget are the same budget.
// The budget is thread-safe; a share belongs to one answer at a time and keeps its budget alive.
class AnswerBudget {
 public:
  static constexpr std::size_t kGrantedToEveryShare = std::size_t{1} << 20;

  explicit AnswerBudget(std::size_t limit);

  class Share {
   public:
    Share() = default;  // of no budget: holds nothing and may not grow
    Share(Share&& other) noexcept;
    Share& operator=(Share&& other) noexcept;
    ~Share() { release(bytes_); }

    // Takes `bytes` more; false, taking nothing, when the budget has not that much left. The first
    // kGrantedToEveryShare bytes of a share are granted even then, so that the page's ordinary
    // reads go on while large ones hold the budget; they count all the same.
    bool grow(std::size_t bytes);
    // Takes `bytes` more even past the limit, for copies of an answer already built that can no
    // longer be refused: the answers being built meanwhile then find no room. Nothing for a share
    // of no budget.
    void growPastLimit(std::size_t bytes);
    // Gives back `bytes` of those taken (at most all of them).
    void release(std::size_t bytes);
    std::size_t bytes() const { return bytes_; }

   private:
    friend class AnswerBudget;
    struct Pool;
    explicit Share(std::shared_ptr<Pool> pool) : pool_(std::move(pool)) {}

    std::shared_ptr<Pool> pool_;
    std::size_t bytes_ = 0;
  };

  // An empty share of this budget.
  Share share() const { return Share(pool_); }

  std::size_t limit() const;
  // Bytes that shares hold now.
  std::size_t held() const;

 private:
  std::shared_ptr<Share::Pool> pool_;
};

}  // namespace sql
