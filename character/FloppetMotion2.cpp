/*
 * Builds a figure's hand, torso and leg muscles, steps them in a fixed order, and supplies the
 * torque helpers that turn body parts. The muscle groups get a reference to this driver, while the
 * helpers are static and work on whatever body they are handed. Torques go out through SafeForces.
 */
#include "character/FloppetMotion2.h"

#include <algorithm>
#include <cmath>

#include "character/Floppet.h"
#include "character/HandMuscles.h"
#include "character/LegMuscles.h"
#include "character/Ragdoll.h"
#include "character/SafeForces.h"
#include "character/TorsoMuscles.h"
#include "engine/math/Mathf.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"

using engine::Quaternion;
using engine::Vector3;

FloppetMotion2::FloppetMotion2() = default;
// Defined here, where the muscle classes are complete, because unique_ptr needs the full type to
// delete its object.
FloppetMotion2::~FloppetMotion2() = default;

void FloppetMotion2::Initialize() {
  // A second call would otherwise replace the muscle objects and lose their state.
  if (floppet) return;
  floppet = GetObject().GetComponent<Floppet>();
  if (!floppet) return;
  ragdoll = floppet->ragdoll;
  if (!ragdoll) ragdoll = GetObject().GetComponentInChildren<Ragdoll>(true);
  torso = std::make_unique<TorsoMuscles>(*floppet, *ragdoll, *this);
  legs = std::make_unique<LegMuscles>(*floppet, *ragdoll, *this);
  hands = std::make_unique<HandMuscles>(*floppet, *ragdoll, *this);
}

void FloppetMotion2::OnFixedUpdate() {
  if (!torso || !floppet || !ragdoll) return;
  hands->OnFixedUpdate();
  torso->OnFixedUpdate();
  // The legs take the feedback force the torso has just left from this same step, so the torso
  // must run first.
  legs->OnFixedUpdate(torso->feedbackForce);
}

void FloppetMotion2::AlignLook(const FloppetSegment& segment, const Quaternion& targetRotation,
                               float accelerationSpring, float damping) {
  engine::RigidBody* body = segment.rigidbody.Get();
  if (!body) return;
  const Quaternion delta = targetRotation * Quaternion::Inverse(body->Rotation());
  float angle = 0;
  Vector3 axis;
  delta.ToAngleAxis(angle, axis);
  // Keeps the turn on the short way round: 350 degrees becomes -10 about the same axis.
  if (angle > 180.0f) angle -= 360.0f;
  if (angle < -180.0f) angle += 360.0f;
  const Vector3 torque = axis * angle * accelerationSpring - body->AngularVelocity() * damping;
  SafeForces::SafeAddTorque(*body, torque, engine::ForceMode::Acceleration);
}

void FloppetMotion2::AlignToVector(engine::RigidBody& body, const Vector3& alignmentVector,
                                   const Vector3& targetVector, float spring, float maxTorque) {
  const Vector3 w = body.AngularVelocity();
  const float spin = w.Magnitude();
  // Where the axis will point 0.1 s from now at the present spin: aiming that at the target
  // damps the turn without a separate damping term.
  const Quaternion predicted =
      spin > 0 ? Quaternion::AngleAxis(spin * engine::Mathf::Rad2Deg * 0.1f, w) : Quaternion::identity();
  // At a spin of 2 rad/s the axis is carried 0.2 rad, about 11.5 degrees, ahead, so the torque
  // already eases off or reverses before the axis reaches the target.
  const Vector3 a = predicted * alignmentVector.Normalized();
  const Vector3 x = Vector3::Cross(a.Normalized(), targetVector.Normalized());
  const float len = x.Magnitude();
  // Parallel, opposite or zero-length vectors leave no axis to turn about, and the division below
  // would give NaN.
  if (len <= 0) return;
  // For axes 30 degrees apart len is 0.5, so the torque is 0.52 x spring. The clamp keeps a length
  // rounded just above 1 from making asin return NaN.
  const Vector3 torque = x / len * std::asin(std::clamp(len, 0.0f, 1.0f)) * spring;
  SafeForces::SafeAddTorque(body, Vector3::ClampMagnitude(torque, maxTorque), engine::ForceMode::Force);
}

void FloppetMotion2::AlignToVector(engine::RigidBody& body, const Vector3& alignmentVector,
                                   const Vector3& targetVector, float spring) {
  // With the limit equal to spring, the torque stops growing once the angle passes 1 radian, about
  // 57 degrees.
  AlignToVector(body, alignmentVector, targetVector, spring, spring);
}

void FloppetMotion2::AlignToVector(const FloppetSegment& part, const Vector3& alignmentVector,
                                   const Vector3& targetVector, float spring) {
  if (engine::RigidBody* b = part.rigidbody.Get()) AlignToVector(*b, alignmentVector, targetVector, spring, spring);
}
