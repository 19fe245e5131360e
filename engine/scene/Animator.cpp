/*
 * Poses an object from one flat list of keys that all states share. Play picks the state and
 * resets the clock, FrameTick moves the clock on, and both leave the pose to Sample, which changes
 * neither state nor clock.
 */
#include "engine/scene/Animator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace engine {

float Animator::Length(std::string_view state) const {
  float length = 0;
  for (const AnimationKey& k : keys)
    if (k.state == state) length = std::max(length, k.time);
  return length;
}

bool Animator::IsPlaying() const { return !state_.empty() && time_ < Length(state_); }

bool Animator::Play(std::string_view state) {
  const bool known = std::any_of(keys.begin(), keys.end(), [&](const AnimationKey& k) { return k.state == state; });
  if (!known) {
    Log::Error("no animation state '" + std::string(state) + "'", GetObject().Name());
    return false;
  }
  state_ = std::string(state);
  time_ = 0;
  Sample(state_, 0);
  return true;
}

void Animator::Sample(std::string_view state, float t) {
  const AnimationKey* before = nullptr;
  const AnimationKey* after = nullptr;
  for (const AnimationKey& k : keys) {
    if (k.state != state) continue;
    // Of keys at the same time, the last becomes `before` and the first `after`. With keys at 0, 1
    // and 1, t = 1 gives a span of 0 and shows the third key.
    if (k.time <= t && (!before || k.time >= before->time)) before = &k;
    if (k.time >= t && (!after || k.time < after->time)) after = &k;
  }
  // Outside the clip one side is missing; using the same key twice makes the span 0 and holds that
  // pose.
  if (!before) before = after;
  if (!after) after = before;
  if (!before) return;
  const float span = after->time - before->time;
  const float u = span > 0 ? Mathf::Clamp01((t - before->time) / span) : 0.0f;
  Transform& tr = GetObject().GetTransform();
  tr.SetLocalPosition(before->position + (after->position - before->position) * u);
  tr.SetLocalRotation(Quaternion::Slerp(Quaternion::Euler(before->euler), Quaternion::Euler(after->euler), u));
}

void Animator::FrameTick() {
  if (state_.empty()) return;
  const float length = Length(state_);
  if (time_ >= length) return;
  // Capped so that the final sample lands exactly on the last key.
  time_ = std::min(length, time_ + Time::DeltaTime());
  Sample(state_, time_);
}

}  // namespace engine
