#pragma once
// Keeps every running routine, what it waits for and who owns it, and resumes them in the
// engine's routine phases. Owned by the Engine; components go through Component::StartRoutine.
#include <memory>
#include <vector>

#include "engine/scene/Routine.h"

namespace engine {

class Component;

class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Runs the routine at once up to its first wait. A null owner makes it global.
  RoutineHandle Start(Routine routine, const Component* owner);
  void Stop(RoutineHandle handle);
  void StopOwnedBy(const Component* owner);
  void StopAll();
  bool IsRunning(RoutineHandle handle) const;
  size_t Count() const;

  /// Frame phase: frame counts, scaled and unscaled seconds, predicates.
  void ResumeFrame(long long frame, double scaledNow, double unscaledNow);
  /// After a physics step's integration and contact hooks.
  void ResumePhysicsStep();

  /// The scheduler whose routine is being resumed right now (for the awaitables).
  static RoutineScheduler* Current();
  void SuspendCurrent(std::coroutine_handle<> leaf, RoutineWait wait);
  long long frameForWaits = -1;  ///< the frame counter waits are measured from

 private:
  struct Task;
  void Resume(Task& t);
  void Collect();
  template <typename Pred>
  void ResumeWhere(Pred ready);

  std::vector<std::unique_ptr<Task>> tasks_;
  Task* current_ = nullptr;
  uint64_t lastId_ = 0;
  uint64_t phase_ = 0;
  int resuming_ = 0;
};

}  // namespace engine
