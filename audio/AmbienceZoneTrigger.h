#pragma once
// The older design's zone: a trigger volume that brings its mix in while the player is inside.
// Only colliders on objects tagged "Player" count, and only while the zone is active.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class AmbienceMix;
namespace engine {
class Collider;
}

class AmbienceZoneTrigger : public engine::Component {
 public:
  engine::Ref<AmbienceMix> mix;
  /// Among overlapping zones the highest wins; ties go to the zone entered first.
  int priority = 0;

  float TransitionDuration() const { return transitionDuration_; }
  /// Seconds; 0 or less becomes one frame, so the mix still comes in.
  void SetTransitionDuration(float seconds);

  void OnZoneEnter(engine::Collider& other) override;
  void OnZoneExit(engine::Collider& other) override;

 private:
  float transitionDuration_ = 3;
};
