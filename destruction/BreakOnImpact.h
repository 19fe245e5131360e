#pragma once
// Breaks a joint when its object keeps being hit hard: each physics step counts the smaller of
// this and the previous step's strongest contact impulse (so an impact counts only while it
// lasts two steps), at most `clampImpact`, and the joint goes once the counts of the current
// step and the 20 before it add up past `treshold`. Not replicated and never reset: once broken
// it stays so. With the defaults at least 12 steps of 130 within 21 steps are needed.
#include <deque>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Joint;
}

class BreakOnImpact : public engine::Component {
 public:
  /// Steps the window holds besides the current one (fixed; windowFrames is only kept).
  static constexpr size_t kWindow = 20;

  /// The joint to destroy; the joint on its own object when unset.
  engine::Ref<engine::Joint> jointToBreak;
  float treshold = 1500;
  /// Largest count of one step (N s).
  float clampImpact = 130;
  /// Kept for the editor; the window is kWindow steps whatever it says.
  int windowFrames = 20;
  /// Highest total so far (for tuning; nothing reads it).
  float maxTotal = 0;
  float maxImpactThisFrame = 0;
  float lastImpact = 0;
  float total = 0;
  std::deque<float> impacts;
  bool broken = false;

  void OnActivated() override;
  void OnContactEnter(const engine::Contact& contact) override;
  void OnContactStay(const engine::Contact& contact) override;
  void PhysicsTick() override;
};
