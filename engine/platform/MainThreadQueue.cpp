/*
 * Keeps a locked list of functions with due times, which Poll() runs on the calling thread. Post()
 * is a PostDelayed() with no delay, and PollUntil() repeats Poll() until a condition holds or time
 * runs out.
 */
#include "engine/platform/MainThreadQueue.h"

#include <algorithm>

namespace engine {

MainThreadQueue& MainThreadQueue::Instance() {
  static MainThreadQueue queue;
  return queue;
}

void MainThreadQueue::Post(std::function<void()> fn) { PostDelayed(0.0, std::move(fn)); }

void MainThreadQueue::PostDelayed(double delaySeconds, std::function<void()> fn) {
  auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                std::chrono::duration<double>(std::max(0.0, delaySeconds)));
  {
    std::lock_guard lock(mutex_);
    items_.push_back(Item{due, nextOrder_++, std::move(fn)});
  }
  posted_.notify_all();
}

size_t MainThreadQueue::Poll() {
  std::vector<Item> due;
  {
    std::lock_guard lock(mutex_);
    auto now = Clock::now();
    auto split = std::stable_partition(items_.begin(), items_.end(), [&](const Item& i) { return i.due <= now; });
    due.assign(std::make_move_iterator(items_.begin()), std::make_move_iterator(split));
    items_.erase(items_.begin(), split);
  }
  // Post order decides, not due time: a delayed item posted first runs before a later immediate
  // one if one poll finds both due.
  std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
  // Runs without the lock, so an item may post again.
  for (auto& item : due) item.fn();
  return due.size();
}

bool MainThreadQueue::PollUntil(const std::function<bool()>& done, double timeoutSeconds) {
  auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutSeconds));
  while (true) {
    Poll();
    if (done()) return true;
    if (Clock::now() >= deadline) return false;
    std::unique_lock lock(mutex_);
    // Delayed items come due without a notification, hence the short cap.
    posted_.wait_for(lock, std::chrono::milliseconds(5));
  }
}

size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

void MainThreadQueue::Clear() {
  std::vector<Item> dropped;
  {
    std::lock_guard lock(mutex_);
    // Dropped functions are destroyed after the lock is released, so their destructors may use the
    // queue.
    dropped.swap(items_);
  }
}

}  // namespace engine
