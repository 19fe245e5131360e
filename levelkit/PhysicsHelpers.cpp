/*
 * Applies small physics adjustments to rigid bodies through independent components. Each finds its
 * body in a lifecycle method (built, first frame or activation), and those that keep working hold
 * it in a handle that is tested before use, so an object without a body is skipped. One-off
 * settings are written in that same method, while ongoing effects run in PhysicsTick, once per
 * physics step.
 */
#include "levelkit/PhysicsHelpers.h"

#include <cmath>

#include "engine/core/Log.h"
#include "levelkit/NodeClock.h"
#include "multiplayer/NetBody.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetReplaySeam.h"

namespace FloppetAPI {

using engine::Quaternion;
using engine::RigidBody;
using engine::Vector3;

// --- CGShift ---

void CGShift::Debug(const char* text) const {
  if (showdebug) engine::Log::Info(GetObject().Name() + text, GetObject().Name());
}

void CGShift::OnBuilt() {
  body.Reset(GetObject().GetComponent<RigidBody>());
  if (RigidBody* b = body.Get()) {
    originalCG = b->CenterOfMass();
    originalInertia = b->InertiaTensor();
  }
}

// Once localOffset is non-zero, later activations skip the conversion, so offset is not added a
// second time to an already shifted centre.
void CGShift::OnActivated() {
  RigidBody* b = body.Get();
  if (!b) return;
  if (localOffset == Vector3::zero() && !(offset == Vector3::zero())) {
    Debug(" Local offset is zero and offset is not zero ");
    localOffset = b->CenterOfMass() + GetTransform().InverseTransformVector(offset);
  }
  Apply();
}

void CGShift::Apply() {
  RigidBody* b = body.Get();
  if (!b) return;
  b->SetCenterOfMass(localOffset);
  // Scaling starts from the inertia saved in OnBuilt, not the body's current one, so repeated
  // activations and resets do not compound the factors.
  b->SetInertiaTensor(Vector3::Scale(originalInertia, inertiaMultiplier));
}

void CGShift::ResetState(int) {
  Debug(" Trying to reset the state of the effect ");
  Apply();
}

void CGShift::ResetCG() {
  Debug(" Trying to reset the CG effect ");
  RigidBody* b = body.Get();
  if (!b) {
    engine::Log::Info(GetObject().Name() + " Body is not set ", GetObject().Name());
    return;
  }
  // localOffset is kept, so the next activation or ResetState applies the shift again.
  b->SetCenterOfMass(originalCG);
  b->SetInertiaTensor(originalInertia);
}

// --- ForceSleep ---

void ForceSleep::OnBuilt() {
  std::vector<RigidBody*> found;
  GetObject().GetComponentsInChildren(found, true);
  bodies.clear();
  for (RigidBody* b : found) bodies.emplace_back(b);
  // Zeros stand in for the previous positions, so on the first step a body away from the world
  // origin counts as moved and restarts the count.
  positions.assign(bodies.size(), Vector3::zero());
}

void ForceSleep::PhysicsTick() {
  const float step = sleepSpeed * NodeClock::StepTime();
  bool moved = false;
  for (size_t i = 0; i < bodies.size(); ++i) {
    RigidBody* b = bodies[i].Get();
    if (!b) continue;
    const Vector3 p = b->Position();
    // Compares squared distances to avoid a square root. With sleepSpeed 0.05 and a step of 0.02
    // s, a body may travel 0.001 units per step and still count as quiet.
    if (!moved && (p - positions[i]).SqrMagnitude() > step * step) moved = true;
    // Stored even after movement was found, because the next step must compare every body with its
    // latest position.
    positions[i] = p;
  }
  if (moved) {
    frames = 0;
    return;
  }
  // With sleepFrames 30 the 30th quiet step passes. The count is not cleared afterwards, so a body
  // that wakes without moving enough is put back to sleep on the next step.
  if (++frames < sleepFrames) return;
  for (auto& r : bodies)
    if (RigidBody* b = r.Get(); b && !b->IsSleeping()) b->Sleep();
}

// --- Pendulum ---

void Pendulum::OnBuilt() {
  body.Reset(GetObject().GetComponent<RigidBody>());
  originalRotation = GetTransform().Rotation();
  replicated_ = GetObject().GetComponent<Multiplayer::NetBody>() != nullptr;
}

// A period of 0 returns early to avoid the division. With period 4, amplitude 30 and no offset, t
// = 1 gives 30 degrees, t = 2 about 0 and t = 3 gives -30.
float Pendulum::AngleAt(float t) const {
  if (period == 0) return 0;
  return amplitude * std::sin((timeOffset + t) * 6.2831855f / period);
}

void Pendulum::PhysicsTick() {
  // Read at each step rather than cached, since the client and replay flags can change while the
  // component lives.
  const bool followsHost = replicated_ && (Multiplayer::NetGame::isClient || Multiplayer::NetReplaySeam::isPlaying);
  if (RigidBody* b = body.Get(); b && !followsHost)
    b->MoveRotation(originalRotation * Quaternion::AngleAxis(AngleAt(time), axis));
  // Advanced after use, so the first step poses the body for time 0. It also runs while the body
  // is left alone, which keeps the phase right when the pendulum takes over again.
  time += NodeClock::StepTime();
}

// --- the small ones ---

void CenterOfMass::OnFirstFrame() {
  // A body already set is kept; the search only fills an empty handle.
  if (!body) body.Reset(GetObject().GetComponentInParent<RigidBody>(true));
  if (RigidBody* b = body.Get()) b->SetCenterOfMass(b->GetTransform().InverseTransformPoint(GetTransform().Position()));
}

void SetRigidRotation::OnFirstFrame() { StartRoutine(Turn()); }

engine::Routine SetRigidRotation::Turn() {
  co_await engine::NextFrame();
  // Looked up after the wait, so no raw pointer is held across the suspended frame.
  if (auto* b = GetObject().GetComponent<RigidBody>()) b->MoveRotation(Quaternion::Euler(euler));
}

void FreezeKinematic::OnFirstFrame() {
  initialPosition = GetTransform().LocalPosition();
  initialRotation = GetTransform().LocalRotation();
  body.Reset(GetObject().GetComponent<RigidBody>());
}

// The local pose is rewritten each step, so the object still follows its parent. A body that
// becomes kinematic later snaps back to the stored pose.
void FreezeKinematic::PhysicsTick() {
  RigidBody* b = body.Get();
  if (!b || !b->IsKinematic()) return;
  GetTransform().SetLocalPosition(initialPosition);
  GetTransform().SetLocalRotation(initialRotation);
}

void FreezePositionOnSleep::OnBuilt() { rigidbody.Reset(GetObject().GetComponent<RigidBody>()); }

void FreezePositionOnSleep::PhysicsTick() {
  RigidBody* b = rigidbody.Get();
  if (!b || !b->IsSleeping()) return;
  // Starts from the present constraints so that freezes set elsewhere, such as on rotation,
  // survive.
  uint32_t c = b->Constraints();
  if (freezeX) c |= engine::kFreezePositionX;
  if (freezeY) c |= engine::kFreezePositionY;
  if (freezeZ) c |= engine::kFreezePositionZ;
  b->SetConstraints(c);
  SetEnabled(false);
}

void ConstantForceAtPoint::OnFirstFrame() {
  if (!body) body.Reset(GetObject().GetComponentInParent<RigidBody>(true));
}

void ConstantForceAtPoint::PhysicsTick() {
  RigidBody* b = body.Get();
  // A sleeping body gets no force and can stay at rest until something else wakes it. A force that
  // does not point through the centre of mass also turns the body.
  if (b && !b->IsSleeping()) b->AddForceAtPosition(force, GetTransform().Position());
}

void DepenetrationSpeed::OnActivated() {
  if (auto* b = GetObject().GetComponent<RigidBody>()) b->SetMaxDepenetrationVelocity(max);
}

void LimitAngularVelocity::OnFirstFrame() {
  if (auto* b = GetObject().GetComponent<RigidBody>()) b->SetMaxAngularVelocity(maxAngular);
}

void PreserveRoll::OnActivated() {
  body.Reset(GetObject().GetComponent<RigidBody>());
  if (RigidBody* b = body.Get()) b->SetMaxAngularVelocity(20);
}

}  // namespace FloppetAPI
