#pragma once
// CatapultRope: the rope of a catapult's windlass, drawn as a tube. It is not simulated: its
// centre line is a helix of turns on the drum (the object's local XY plane, axis along local Z,
// winding from +Y counter-clockwise and advancing windThickness per turn along +Z) that leaves the
// drum where a straight line to `target` touches it and runs straight to the target.
//
// The turn count comes from the owning catapult (catapultWindCount) or, with autoWind, from how
// far the drum object has turned since activation. Optionally the rope couples the drum's wheel
// and a body on its far end: pulling the body away turns the wheel, winding pulls the body in.
#include <limits>

#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "mechanisms/RopeRender.h"

namespace engine {
class RigidBody;
class Transform;
}  // namespace engine

class CatapultRope : public RopeRender {
 public:
  engine::Ref<engine::Object> target;
  float windThickness = 0.1f;
  float windCoreRadius = 0.15f;
  float totalLen = 6.5f;
  float windRadius = 0;
  float windAngle = 0;
  engine::Vector3 localTargetPos;
  engine::Vector3 exitWindPos;
  engine::Vector3 straightNormal;
  engine::Vector3 straightBinormal;
  float straightT = 0;
  float catapultWindCount = 0;
  float dataWindCount = 0;
  bool autoWind = false;
  bool isDynamic = false;
  engine::Vector3 initialWorldVectorX;
  engine::Ref<engine::RigidBody> attachedBody;
  engine::Ref<engine::RigidBody> wheel;
  bool applyForceToWheel = true;
  bool applyForceToAttachedBody = true;
  /// Rope wound on (negative) or paid out at the last data read; used once by the pull-in.
  float lengthChange = 0;
  engine::Vector3 prevAttachedBodyPos;
  bool showDebug = false;

  engine::Ref<engine::Object> Target() const { return target; }
  void SetTarget(engine::Ref<engine::Object> o) { target = o; }
  float WindThickness() const { return windThickness; }
  void SetWindThickness(float v) { windThickness = v; }
  float WindCoreRadius() const { return windCoreRadius; }
  /// A drum of negative radius would turn the helix inside out.
  void SetWindCoreRadius(float v) { windCoreRadius = v < 0 ? 0 : v; }
  float TotalLen() const { return totalLen; }
  void SetTotalLen(float v) { totalLen = v; }
  bool AutoWind() const { return autoWind; }
  void SetAutoWind(bool v) { autoWind = v; }
  bool IsDynamic() const { return isDynamic; }
  void SetIsDynamic(bool v) { isDynamic = v; }
  engine::Ref<engine::RigidBody> AttachedBody() const { return attachedBody; }
  void SetAttachedBody(engine::Ref<engine::RigidBody> b) { attachedBody = b; }
  engine::Ref<engine::RigidBody> Wheel() const { return wheel; }
  void SetWheel(engine::Ref<engine::RigidBody> b) { wheel = b; }
  bool ApplyForceToWheel() const { return applyForceToWheel; }
  void SetApplyForceToWheel(bool v) { applyForceToWheel = v; }
  bool ApplyForceToAttachedBody() const { return applyForceToAttachedBody; }
  void SetApplyForceToAttachedBody(bool v) { applyForceToAttachedBody = v; }
  bool ShowDebug() const { return showDebug; }
  void SetShowDebug(bool v) { showDebug = v; }

  void OnActivated() override;
  void AfterFrameTick() override;
  void GetPoint(float dist, engine::Vector3& pos, engine::Vector3& normal, engine::Vector3& binormal) override;
  void CheckDirty() override;
  void ReadData() override;

  /// The tangent point on a drum of radius r for a target at t (local XY): t turned clockwise
  /// by acos(r / |t|), at radius r. A target on or inside the drum has no tangent point; the rope
  /// then leaves the drum straight toward it (or at +Y for a target on the axis).
  static engine::Vector3 TangentPoint(const engine::Vector3& t, float r);
  /// Fraction of a turn, counter-clockwise from +Y, in 0 .. 1.
  static float TurnFraction(const engine::Vector3& q);
  /// Whole turns on the drum: g + round(count - g) + 2.
  static float Turns(float count, float g);
  /// The drum angle a in degrees, brought within 180 of `previous`.
  static float Unwrap(float a, float previous);
};
