/*
 * Turns elapsed frame time into progress from 0 to 1 and hands it to caller-supplied callbacks.
 * Tweens run side by side in one list: a start applies progress 0 at once, the tick eases and
 * advances them, and finished ones leave the list before their done callbacks run. Named states
 * share a single current name, clock and playing flag, so playing one replaces whichever was
 * running.
 */
#include "engine/ui/UiAnimation.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"

namespace engine {

float Evaluate(Ease e, float t) {
  t = Mathf::Clamp01(t);
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      // The two halves meet at t = 0.5, where both give 0.5.
      return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    // Overshoots, then settles: t = 0.5 makes u = -0.5 and gives 1 - 0.338 + 0.425, about 1.09,
    // while t = 1 gives exactly 1.
    case Ease::OutBack: {
      const float c1 = 1.70158f, c3 = c1 + 1;
      float u = t - 1;
      return 1 + c3 * u * u * u + c1 * u * u;
    }
  }
  return t;
}

Tweener::Id Tweener::Start(float duration, Ease ease, std::function<void(float)> apply, std::function<void()> done) {
  Id id = next_++;
  // Never enters the list, so the tick has no zero duration to divide by and the returned id is
  // already not running.
  if (duration <= 0) {
    apply(1.0f);
    if (done) done();
    return id;
  }
  apply(0.0f);
  tweens_.push_back({id, duration, 0.0f, ease, std::move(apply), std::move(done)});
  return id;
}

Tweener::Id Tweener::TweenValue(float from, float to, float duration, std::function<void(float)> set, Ease ease,
                                std::function<void()> done) {
  return Start(
      duration, ease, [from, to, set = std::move(set)](float k) { set(from + (to - from) * k); }, std::move(done));
}

Tweener::Id Tweener::TweenColor(const Color& from, const Color& to, float duration,
                                std::function<void(const Color&)> set, Ease ease, std::function<void()> done) {
  return Start(
      duration, ease, [from, to, set = std::move(set)](float k) { set(from + (to - from) * k); }, std::move(done));
}

void Tweener::Stop(Id id, bool complete) {
  auto it = std::find_if(tweens_.begin(), tweens_.end(), [&](const Running& r) { return r.id == id; });
  if (it == tweens_.end()) return;
  // Taken out before the callbacks run: they may start tweens, which can reallocate the vector and
  // invalidate the iterator.
  Running r = std::move(*it);
  tweens_.erase(it);
  if (complete) {
    r.apply(Evaluate(r.ease, 1.0f));
    if (r.done) r.done();
  }
}

void Tweener::StopAll(bool complete) {
  // Tweens started by the callbacks below land in the emptied list and survive this call.
  std::vector<Running> all = std::move(tweens_);
  tweens_.clear();
  if (complete)
    for (Running& r : all) {
      r.apply(Evaluate(r.ease, 1.0f));
      if (r.done) r.done();
    }
}

bool Tweener::IsRunning(Id id) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const Running& r) { return r.id == id; });
}

void Tweener::FrameTick() {
  float dt = useScaledTime ? Time::DeltaTime() : Time::UnscaledDeltaTime();
  // Callbacks may start or stop tweens: step a copy, then keep what still runs.
  std::vector<Running> now = std::move(tweens_);
  tweens_.clear();
  std::vector<Running> keep;
  std::vector<std::function<void()>> finished;
  for (Running& r : now) {
    r.elapsed += dt;
    float t = std::min(1.0f, r.elapsed / r.duration);
    r.apply(Evaluate(r.ease, t));
    if (t >= 1.0f) {
      if (r.done) finished.push_back(std::move(r.done));
    } else {
      keep.push_back(std::move(r));
    }
  }
  // Tweens started by an apply callback go behind the older ones and take their first step on the
  // next tick.
  keep.insert(keep.end(), std::make_move_iterator(tweens_.begin()), std::make_move_iterator(tweens_.end()));
  tweens_ = std::move(keep);
  // Run last, when the list is whole again, so these may start or stop tweens freely.
  for (auto& f : finished) f();
}

void UiAnimator::AddState(const std::string& name, float duration, std::function<void(float)> apply) {
  states_[name] = State{duration, std::move(apply)};
}

void UiAnimator::Play(const std::string& name, bool instant) {
  auto it = states_.find(name);
  if (it == states_.end()) {
    Log::Warning("[UI] no animation state " + name, GetObject().Name());
    return;
  }
  current_ = name;
  elapsed_ = 0;
  if (instant || it->second.duration <= 0) {
    // Cleared before the callbacks, so a Play made from one of them keeps its own flag.
    playing_ = false;
    it->second.apply(1.0f);
    onStateFinished.Invoke(current_);
    return;
  }
  playing_ = true;
  it->second.apply(0.0f);
}

void UiAnimator::FrameTick() {
  if (!playing_) return;
  auto it = states_.find(current_);
  if (it == states_.end()) {
    playing_ = false;
    return;
  }
  elapsed_ += Time::UnscaledDeltaTime();
  float t = std::min(1.0f, elapsed_ / it->second.duration);
  // apply may play another state; the name is kept so that a replaced state is not reported as
  // finished.
  std::string name = current_;
  it->second.apply(t);
  if (t >= 1.0f && current_ == name && playing_) {
    playing_ = false;
    onStateFinished.Invoke(name);
  }
}

}  // namespace engine
