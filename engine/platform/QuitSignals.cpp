#include "engine/platform/QuitSignals.h"

#include <signal.h>

#include <atomic>

namespace engine {
namespace {

std::atomic<int> lastSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch lock-free atomics");

extern "C" void OnQuitSignal(int sig) { lastSignal.store(sig); }

}  // namespace

void QuitSignals::Install() {
  struct sigaction sa {};
  sa.sa_handler = OnQuitSignal;
  sigemptyset(&sa.sa_mask);
  // Restart interrupted calls: the frame loop polls the flag, nothing needs to be woken.
  sa.sa_flags = SA_RESTART;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

bool QuitSignals::Received() { return lastSignal.load() != 0; }
int QuitSignals::LastSignal() { return lastSignal.load(); }

}  // namespace engine
