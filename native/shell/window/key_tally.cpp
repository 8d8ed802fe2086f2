#include "shell/window/key_tally.h"

#include <algorithm>

namespace shell {

bool KeyTally::pageCounted(std::uint64_t count) {
  const std::uint64_t taken = count >= lastCount_ ? count - lastCount_ : count;
  lastCount_ = count;
  const std::uint64_t before = seen_;
  seen_ = std::min(seen_ + taken, delivered_);
  // A key let off that the page shows late is no longer owed: the allowance shrinks so that what
  // is seen and let off together never passes what was delivered.
  letOff_ = std::min(letOff_, delivered_ - seen_);
  return seen_ > before;
}

}  // namespace shell
