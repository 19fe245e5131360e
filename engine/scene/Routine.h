#pragma once
// Routines: C++20 coroutines the engine resumes on the main thread.
//
//   Routine Blink(Light& l) {
//     for (;;) { l.on = !l.on; co_await Seconds(0.5f); }
//   }
//   component.StartRoutine(Blink(light));
//
// A routine waits with co_await on NextFrame(), Frames(n), NextPhysicsStep(), Seconds(t)
// (scaled time), SecondsUnscaled(t), Until(predicate), or another Routine (which runs at once and
// resumes the caller when it ends). Stopping a routine destroys its frame, so its locals (RAII
// locks included) are released.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Routine {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() { Destroy(); }

  bool Valid() const { return static_cast<bool>(h_); }

  // Awaiting a routine from another: the child starts at once.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
  void await_resume();

 private:
  friend class RoutineScheduler;
  explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
  void Destroy() {
    if (h_) h_.destroy();
    h_ = {};
  }
  std::coroutine_handle<promise_type> h_;
};

/// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, Frames, PhysicsStep, Seconds, SecondsUnscaled, Until };
  Kind kind = Kind::None;
  int frames = 0;
  double until = 0.0;
  std::function<bool()> predicate;
};

namespace detail {
/// Records the wait on the routine being resumed; every awaitable below goes through it.
void SuspendCurrent(std::coroutine_handle<> leaf, RoutineWait wait);
double ScaledNow();
double UnscaledNow();
}  // namespace detail

struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) { detail::SuspendCurrent(h, std::move(wait)); }
  void await_resume() const noexcept {}
};

/// Resume after the next rendered frame's ticks.
inline WaitAwaiter NextFrame() { return {RoutineWait{RoutineWait::Kind::Frames, 1, 0.0, {}}}; }
/// Resume after n rendered frames (n <= 0 behaves as 1).
inline WaitAwaiter Frames(int n) { return {RoutineWait{RoutineWait::Kind::Frames, n < 1 ? 1 : n, 0.0, {}}}; }
/// Resume after the next physics step has been integrated and its contacts delivered.
inline WaitAwaiter NextPhysicsStep() { return {RoutineWait{RoutineWait::Kind::PhysicsStep, 0, 0.0, {}}}; }
/// Resume on the first frame at which scaled time has advanced by t seconds.
inline WaitAwaiter Seconds(double t) {
  return {RoutineWait{RoutineWait::Kind::Seconds, 0, detail::ScaledNow() + t, {}}};
}
/// Same on unscaled (real) time: runs while the game is paused.
inline WaitAwaiter SecondsUnscaled(double t) {
  return {RoutineWait{RoutineWait::Kind::SecondsUnscaled, 0, detail::UnscaledNow() + t, {}}};
}
/// Resume on the first frame at which the predicate holds (checked once per frame).
inline WaitAwaiter Until(std::function<bool()> predicate) {
  return {RoutineWait{RoutineWait::Kind::Until, 0, 0.0, std::move(predicate)}};
}
template <typename F>
  requires(!std::is_same_v<std::decay_t<F>, std::function<bool()>>)
WaitAwaiter Until(F&& predicate) {
  // GCC 12 mis-destroys a lambda temporary that lives across a co_await when its captures need
  // destruction (a shared_ptr captured by value is released twice), so only lambdas without such
  // captures may be written inline; bind others to a std::function local first.
  static_assert(std::is_trivially_destructible_v<std::decay_t<F>>,
                "bind a lambda that captures by value to a local std::function<bool()> before co_await Until(...)");
  return Until(std::function<bool()>(std::forward<F>(predicate)));
}

}  // namespace engine
