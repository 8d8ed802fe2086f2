#include "shell/bridge/memory_return.h"

#include <utility>

namespace shell {

MemoryReturn::MemoryReturn(Hooks hooks, std::size_t bytes, std::chrono::milliseconds quiet)
    : state_(std::make_shared<State>(State{std::move(hooks), bytes, quiet})) {}

void MemoryReturn::crossed(std::size_t bytes) {
  State& state = *state_;
  state.sinceGiveBack += bytes;
  if (state.sinceGiveBack < state.bound) return;
  ++state.crossings;
  if (!state.waiting) waitForQuiet(state_);
}

// One timer at a time: when it finds that calls crossed meanwhile, it waits once more.
void MemoryReturn::waitForQuiet(const std::shared_ptr<State>& state) {
  state->waiting = true;
  state->hooks.later(state->quiet, [weak = std::weak_ptr<State>(state), seen = state->crossings] {
    auto state = weak.lock();
    if (!state) return;
    state->waiting = false;
    if (state->crossings != seen) return waitForQuiet(state);
    state->sinceGiveBack = 0;
    state->hooks.giveBack();
  });
}

}  // namespace shell
