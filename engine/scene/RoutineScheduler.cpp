/*
 * Runs coroutines and wakes each one when what it waits for has come about. Start resumes a
 * routine up to its first wait; the awaitable then reaches SuspendCurrent through the global
 * g_current, which stores the wait and the innermost coroutine in the current task. Later,
 * ResumeFrame and ResumePhysicsStep scan the tasks in starting order and resume those whose wait
 * is met. Stopping marks a task, and Collect destroys marked tasks that are not running. The
 * plumbing at the end passes control between a routine and the one awaiting it.
 */
#include "engine/scene/RoutineScheduler.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

struct RoutineScheduler::Task {
  uint64_t id = 0;
  Routine root;
  // Innermost suspended coroutine, the one to resume; root stays the outermost one and owns the
  // chain of frames.
  std::coroutine_handle<> leaf;
  RoutineWait wait;
  uint64_t waitPhase = 0;    // phase in which the wait was set: not resumed in that same phase
  long long targetFrame = 0;
  const Component* owner = nullptr;
  bool running = false;      // inside Resume (its frame may not be destroyed now)
  bool stopRequested = false;
  bool finished = false;
};

namespace {
RoutineScheduler* g_current = nullptr;
}

RoutineScheduler::RoutineScheduler() = default;
RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineScheduler* RoutineScheduler::Current() { return g_current; }

RoutineHandle RoutineScheduler::Start(Routine routine, const Component* owner) {
  if (!routine.Valid()) return {};
  auto task = std::make_unique<Task>();
  task->id = ++lastId_;
  task->owner = owner;
  task->leaf = routine.h_;
  task->root = std::move(routine);
  // The reference survives growth of tasks_, because the vector holds pointers and a nested Start
  // moves those, not the Task.
  Task& t = *task;
  tasks_.push_back(std::move(task));
  RoutineHandle h{t.id};
  Resume(t);
  if (resuming_ == 0) Collect();
  return h;
}

void RoutineScheduler::SuspendCurrent(std::coroutine_handle<> leaf, RoutineWait wait) {
  if (!current_) return;
  current_->leaf = leaf;
  current_->waitPhase = phase_;
  // Frames(3) awaited while frameForWaits is 10 gives target 13, so the first ResumeFrame with
  // frame >= 13 resumes it.
  if (wait.kind == RoutineWait::Kind::Frames) current_->targetFrame = frameForWaits + wait.frames;
  current_->wait = std::move(wait);
}

void RoutineScheduler::Resume(Task& t) {
  if (t.finished || t.stopRequested) return;
  // Resume nests when a routine starts another one, so the outer task and scheduler are put back
  // afterwards; otherwise the outer routine's next wait would be recorded on the wrong task.
  Task* prevTask = current_;
  RoutineScheduler* prevSched = g_current;
  current_ = &t;
  g_current = this;
  t.running = true;
  t.wait = {};
  ++resuming_;
  t.leaf.resume();
  --resuming_;
  t.running = false;
  current_ = prevTask;
  g_current = prevSched;
  auto& promise = t.root.h_.promise();
  if (t.root.h_.done()) {
    t.finished = true;
    if (promise.error) {
      try {
        std::rethrow_exception(promise.error);
      } catch (const std::exception& e) {
        Log::Error(std::string("routine threw: ") + e.what());
      } catch (...) {
        Log::Error("routine threw an unknown exception");
      }
    }
  }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  // Ids start at 1, so an empty handle matches nothing.
  for (auto& t : tasks_)
    if (t->id == handle.id) t->stopRequested = true;
  if (resuming_ == 0) Collect();
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
  for (auto& t : tasks_)
    if (t->owner == owner && owner) t->stopRequested = true;
  if (resuming_ == 0) Collect();
}

void RoutineScheduler::StopAll() {
  for (auto& t : tasks_) t->stopRequested = true;
  if (resuming_ == 0) Collect();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  return std::any_of(tasks_.begin(), tasks_.end(),
                     [&](const auto& t) { return t->id == handle.id && !t->finished && !t->stopRequested; });
}

size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(),
                                           [](const auto& t) { return !t->finished && !t->stopRequested; }));
}

void RoutineScheduler::Collect() {
  // Destroying the root frame destroys every nested routine it is awaiting, with their locals.
  // Pull the tasks out first: a destructor run here may itself start or stop routines.
  std::vector<std::unique_ptr<Task>> dead;
  for (auto& t : tasks_)
    if ((t->finished || t->stopRequested) && !t->running) dead.push_back(std::move(t));
  // The moved-out slots are null and must go before dead is cleared, since a destructor run there
  // may walk tasks_ and dereference its entries.
  std::erase_if(tasks_, [](const auto& t) { return !t; });
  dead.clear();
}

template <typename Pred>
void RoutineScheduler::ResumeWhere(Pred ready) {
  uint64_t phase = ++phase_;
  // Routines started during this pass land past n and wait for a later one.
  size_t n = tasks_.size();
  for (size_t i = 0; i < n && i < tasks_.size(); ++i) {
    Task& t = *tasks_[i];
    if (t.finished || t.stopRequested || t.running || t.waitPhase == phase) continue;
    if (ready(t)) Resume(t);
  }
  Collect();
}

void RoutineScheduler::ResumeFrame(long long frame, double scaledNow, double unscaledNow) {
  ResumeWhere([&](Task& t) {
    switch (t.wait.kind) {
      case RoutineWait::Kind::Frames: return frame >= t.targetFrame;
      case RoutineWait::Kind::Seconds: return scaledNow >= t.wait.until;
      case RoutineWait::Kind::SecondsUnscaled: return unscaledNow >= t.wait.until;
      case RoutineWait::Kind::Until: return !t.wait.predicate || t.wait.predicate();
      default: return false;
    }
  });
}

void RoutineScheduler::ResumePhysicsStep() {
  ResumeWhere([](Task& t) { return t.wait.kind == RoutineWait::Kind::PhysicsStep; });
}

// --- the coroutine plumbing ---

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
  // Returning the parent's handle resumes it as soon as the child ends; a root has no parent and
  // hands control back to Resume.
  if (auto c = h.promise().continuation) return c;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> parent) noexcept {
  h_.promise().continuation = parent;
  return h_;
}

void Routine::await_resume() {
  if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
}

namespace detail {
void SuspendCurrent(std::coroutine_handle<> leaf, RoutineWait wait) {
  if (auto* s = RoutineScheduler::Current()) s->SuspendCurrent(leaf, std::move(wait));
}
}  // namespace detail

}  // namespace engine
