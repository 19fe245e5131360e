#pragma once
// Object animation by named states: each key sets the object's local position and rotation
// (Euler degrees) at a time within its state's clip; a clip lasts until its last key. Play starts
// a state from its beginning (again, when it already plays); every frame the playing clip
// advances by the scaled frame time and is sampled, holding its last pose when it ends. Poses
// between keys are blended linearly (the rotation by slerp).
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace engine {

struct AnimationKey {
  std::string state;
  float time = 0;
  Vector3 position;
  Vector3 euler;
  template <typename F>
  static void DescribeFields(F& f) {
    f.Field("state", &AnimationKey::state).Field("time", &AnimationKey::time);
    f.Field("position", &AnimationKey::position).Field("euler", &AnimationKey::euler);
  }
};

class Animator : public Component {
 public:
  /// Keys of every state, in time order within each state.
  std::vector<AnimationKey> keys;

  /// Starts `state` at time 0 and shows its first pose; an unknown state is logged and leaves
  /// the animator as it was. Returns whether the state exists.
  bool Play(std::string_view state);
  /// The state last started (empty before any).
  const std::string& CurrentState() const { return state_; }
  /// Seconds into the current state.
  float StateTime() const { return time_; }
  /// A state was started and its clip has not reached its end.
  bool IsPlaying() const;
  /// The clip length of `state` (its last key's time; 0 for an unknown state).
  float Length(std::string_view state) const;
  /// Puts the object in the pose of `state` at `t` seconds (clamped to the clip).
  void Sample(std::string_view state, float t);

  void FrameTick() override;

 private:
  std::string state_;
  float time_ = 0;
};

}  // namespace engine
