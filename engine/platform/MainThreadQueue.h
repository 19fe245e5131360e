#pragma once
// Hands work from worker threads (HTTP replies, prepared videos, deep links from another process)
// and delayed stand-in answers to the game's main thread. Anyone may `Post`; the frame loop calls
// `Poll()` once per frame on the main thread, which runs everything that is due, in post order.
// Tests call `Poll()` themselves (or `PollUntil`).
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  using Clock = std::chrono::steady_clock;

  static MainThreadQueue& Instance();

  /// Runs `fn` on the next `Poll()`. Safe from any thread.
  void Post(std::function<void()> fn);
  /// Runs `fn` on the first `Poll()` at least `delaySeconds` from now.
  void PostDelayed(double delaySeconds, std::function<void()> fn);

  /// Runs every due item; items posted while polling wait for the next call. Returns how many ran.
  size_t Poll();
  /// Polls until `done()` is true or `timeoutSeconds` passed, sleeping briefly between polls
  /// (waking early when something is posted). Returns `done()`.
  bool PollUntil(const std::function<bool()>& done, double timeoutSeconds);
  /// Items waiting (due or not).
  size_t Pending() const;
  /// Drops everything waiting (tests, shutdown).
  void Clear();

 private:
  struct Item {
    Clock::time_point due;
    uint64_t order;
    std::function<void()> fn;
  };
  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::vector<Item> items_;
  uint64_t nextOrder_ = 0;
};

}  // namespace engine
