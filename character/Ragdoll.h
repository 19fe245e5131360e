#pragma once
// The figure's body: sixteen jointed rigid bodies found by name under this component's object
// (case ignored), each wrapped in a FloppetSegment with a contact sensor. The build keeps
// neighbouring parts from colliding, ties hands to the chest and feet to the hips so limbs cannot
// stretch beyond the template pose, and measures the arm's reach. The figure's root (the hip
// ball) becomes a seventeenth segment through BindBall.
#include <string>
#include <string_view>
#include <unordered_map>

#include "character/FloppetSegment.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

class Ragdoll : public engine::Component {
 public:
  FloppetSegment partHead, partChest, partWaist, partHips;
  FloppetSegment partLeftArm, partLeftForearm, partLeftHand, partLeftThigh, partLeftLeg, partLeftFoot;
  FloppetSegment partRightArm, partRightForearm, partRightHand, partRightThigh, partRightLeg, partRightFoot;
  /// The rolling ball under the hips (the figure's root object), set by BindBall.
  FloppetSegment partBall;
  /// Upper arm plus forearm length of the left arm at build time: the hands' reach.
  float handLength = 0;
  /// The build has run (also when it stopped at a missing part).
  bool initialized = false;

  /// Mass of each arm part while the arms are heavy, and after they are released.
  static constexpr float kHeavyArmMass = 20.0f;
  static constexpr float kArmMass = 5.0f;

  /// Builds once (see the file comment). A missing part is logged as an error naming it and
  /// stops the build there.
  void OnBuilt() override;

  /// BindSegmanet of the object the name map holds under `name` (lower-cased); throws
  /// std::runtime_error naming the part when there is none.
  FloppetSegment FindSegment(const std::unordered_map<std::string, engine::Object*>& children, std::string_view name);
  /// A record of one object: its collider, rigid body, current contact sensor and bind pose.
  FloppetSegment BindSegmanet(engine::Object& object);
  /// Makes the figure's root the ball segment and springs it to the hips: the spring joint on
  /// the ball's object is connected to the hips at (ragdoll root + up x (ball radius + the
  /// spring's maximum distance)). Once, after the build, before the figure initialises.
  void BindBall(engine::Object& ball);

  /// One push of the limbs outward, arms along `direction`, legs against it, each to its side
  /// (`right` points right); continuous forces of `force` / 2 through SafeForces.
  void StretchHandsLegs(const engine::Vector3& direction, const engine::Vector3& right, int force);
  /// Frees (true) or locks the angular motion of each hand's own joint (its first configurable
  /// joint, the one before the anti-stretch joint).
  void AllowHandBallRotation(bool allow);
  /// Every rigid body under the ragdoll becomes kinematic (not undone here).
  void Lock();
  /// Arm, forearm and hand of each chosen side weigh kHeavyArmMass.
  void ToggleHeavyArms(bool left, bool right);
  /// Arm, forearm and hand of both sides weigh kArmMass. This is a fixed mass, not the
  /// template's: a template with other arm masses gets 5 back.
  void ReleaseHeavyArms();

 private:
  void Build();
  void AddAntiStretch(FloppetSegment& a, FloppetSegment& b);
};
