#include "shell/window/exit_deadline.h"

#include <semaphore.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

namespace shell {
namespace {

// None of these has a destructor that runs at exit, so the watching thread and a signal handler
// may still use them while the main thread is inside exit().
sem_t exitBegun;
std::atomic<bool> watching{false};
std::atomic<bool> begun{false};
std::atomic<int> exitStatus{0};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

void onExitSignal(int) { beginExit(); }

}  // namespace

void watchExit(std::chrono::milliseconds grace, std::function<void()> onBegin) {
  if (watching.load()) return;
  sem_init(&exitBegun, 0, 0);
  std::thread([grace, onBegin = std::move(onBegin)] {
    while (sem_wait(&exitBegun) != 0 && errno == EINTR) {
    }
    if (onBegin) onBegin();
    std::this_thread::sleep_for(grace);
    // Not exit(): the threads still running use what its destructors would tear down.
    _exit(exitStatus.load());
  }).detach();
  watching.store(true);
}

void beginExit() {
  if (!watching.load() || begun.exchange(true)) return;
  sem_post(&exitBegun);
}

void setExitStatus(int status) { exitStatus.store(status); }

void beginExitOnSignals() {
  struct sigaction action {};
  action.sa_handler = onExitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

}  // namespace shell
