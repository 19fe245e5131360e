/*
 * Moves a tied point along the rails and lets a joint's drives pull the vehicle after it; the
 * junction half re-links track ends to steer that point. Each physics step turns the input into a
 * speed, advances the point, projects it onto the network and hands the result to the joint. The
 * rail found is remembered in currentRail, which narrows the next search and tells a junction
 * which branch its locking vehicle is on.
 */
#include "mechanisms/RailSnap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "mechanisms/Rail.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetReplaySeam.h"

namespace FloppetAPI {

void RailSnap::OnBuilt() {
  body = GetObject().GetComponentInParent<engine::RigidBody>(true);
  if (!parameters.Get()) {
    auto& p = GetObject().AddComponent<RailSnapParameters>();
    p.maxSpeed = maxSpeed;
    // Zero times make StepSpeed jump straight to the commanded speed.
    p.accelerationTime = 0;
    p.decelerationTime = 0;
    p.posSpringX = 100000;
    p.posDampX = 10000;
    p.posSpringY = 100000;
    p.posDampY = 10000;
    parameters = &p;
  }
  CreateJoint();
}

void RailSnap::CreateJoint() {
  engine::RigidBody* b = body.Get();
  if (!b) {
    // PhysicsTick tries again every step while there is no joint, so the flag keeps this error
    // from repeating.
    if (!seendebugstring1) engine::Log::Error("A rail snap needs a rigid body on its object or above it", GetObject().Name());
    seendebugstring1 = true;
    return;
  }
  const RailSnapParameters& p = *parameters.Get();
  auto& j = b->GetObject().AddComponent<engine::ConfigurableJoint>();
  // With these axes the joint's X is the body's up and its Y the body's right. All motions stay
  // free, so only the two drives hold the body.
  j.SetAxis(engine::Vector3::up());
  j.SetSecondaryAxis(engine::Vector3::right());
  j.SetXMotion(engine::JointMotion::Free);
  j.SetYMotion(engine::JointMotion::Free);
  j.SetZMotion(engine::JointMotion::Free);
  j.SetAngularXMotion(engine::JointMotion::Free);
  j.SetAngularYMotion(engine::JointMotion::Free);
  j.SetAngularZMotion(engine::JointMotion::Free);
  j.SetAutoConfigureConnectedAnchor(false);
  // With no connected body, the connected anchor is a point in the world.
  j.SetConnectedBody(nullptr);
  const engine::Vector3 here = GetTransform().Position();
  j.SetAnchor(b->GetTransform().InverseTransformPoint(here));
  j.SetConnectedAnchor(here);
  engine::JointDrive x;
  x.positionSpring = p.posSpringX;
  x.positionDamper = p.posDampX;
  j.SetXDrive(x);
  engine::JointDrive y;
  y.positionSpring = p.posSpringY;
  y.positionDamper = p.posDampY;
  j.SetYDrive(y);
  joint = &j;
  current = here;
}

// The rate depends on the direction of change, not on braking: going from 0 to -3 uses
// decelerationTime, and coming back from -3 to 0 uses accelerationTime.
float RailSnap::StepSpeed(float speed, float target, const RailSnapParameters& p, float dt) {
  bool jumped = false;
  if (speed < target) {
    if (p.accelerationTime > 0) {
      speed = std::min(speed + p.maxSpeed * dt / p.accelerationTime, p.maxSpeed);
    } else {
      speed = target;
      jumped = true;
    }
  }
  // An increase that passed the target is taken back at once.
  if (!jumped && target < speed) {
    if (p.decelerationTime > 0) speed = std::max(speed - p.maxSpeed * dt / p.decelerationTime, -p.maxSpeed);
    else speed = target;
  }
  // With maxSpeed 3, a deceleration time of 1 and dt 0.02, a step is 0.06: 0.1 falls to 0.04 and
  // is set to 0 here. Otherwise the next step would pass zero.
  if (target == 0 && std::fabs(speed) < kStopSpeed) speed = 0;
  return speed;
}

void RailSnap::PhysicsTick() {
  if (Multiplayer::NetGame::isClient || Multiplayer::NetReplaySeam::isPlaying) {
    if (engine::ConfigurableJoint* j = joint.Get()) engine::Engine::Instance().Destroy(*j);
    // Once this side is in charge again, CreateJoint starts from wherever the body then is.
    joint = nullptr;
    return;
  }
  if (!parameters.Get()) return;
  if (!joint.Get()) CreateJoint();
  if (!joint.Get()) return;
  const RailSnapParameters& p = *parameters.Get();
  const float dt = engine::Engine::Instance().fixedDeltaTime;
  currentSpeed = StepSpeed(currentSpeed, p.maxSpeed * input.value, p, dt);
  const engine::Vector3 v = GetTransform().Forward() * currentSpeed;
  const engine::Vector3 here = GetTransform().Position();
  // The distance itself is the blend factor: a gap of 0.2 moves the point back by 0.2 of it, 0.04
  // units. A blocked vehicle thus holds its point back.
  current = engine::Vector3::Lerp(current, here, engine::Vector3::Distance(here, current));
  Rail* rail = currentRail.Get();
  int segment = currentSegment;
  engine::Vector3 projected;
  const bool onTrack = Rail::Project(current + v * dt, projected, rail, segment);
  // Stored after a miss too: no rail and -1 make the next step search every rail. The joint
  // meanwhile keeps its last anchor.
  currentRail = rail;
  currentSegment = segment;
  if (onTrack) {
    current = projected;
    joint.Get()->SetConnectedAnchor(projected);
  } else if (showDebug && !seendebugstring1) {
    seendebugstring1 = true;
    engine::Log::Info(GetObject().Name() + " No track?", GetObject().Name());
  }
}

void RailJunction::Process() {
  Node::Process();
  SyncFork();
}

void RailJunction::Link(RailEnd* fork) {
  if (!fork) return;
  // Only the trunk's link changes. Both forks go on naming the trunk, so a vehicle can leave
  // either branch.
  if (RailEnd* trunk = fork->connectedTo.Get()) trunk->connectedTo = fork;
}

void RailJunction::SyncFork() {
  RailEnd* a = forkA.Get();
  RailEnd* b = forkB.Get();
  if (const RailSnap* lock = junctionLock.Get()) {
    const Rail* on = lock->currentRail.Get();
    if (on && a && on == a->rail.Get()) {
      Link(a);
      return;
    }
    if (on && b && on == b->rail.Get()) {
      Link(b);
      return;
    }
  }
  // Between -0.5 and 0.5 nothing changes, so an input of 0.3 keeps the last choice.
  if (select.value < -0.5f) {
    Link(a);
    if (engine::Object* t = trackA.Get()) t->SetActive(false);
    if (engine::Object* t = trackB.Get()) t->SetActive(true);
  } else if (select.value > 0.5f) {
    Link(b);
    if (engine::Object* t = trackB.Get()) t->SetActive(false);
    if (engine::Object* t = trackA.Get()) t->SetActive(true);
  }
}

void RailJunction::OnZoneStay(engine::Collider& other) {
  const RailSnap* lock = junctionLock.Get();
  if (!lock) return;
  const engine::Object* otherParent = other.GetObject().Parent();
  const engine::Object* lockParent = lock->GetObject().Parent();
  // Parts count as the same vehicle when they share a parent; a lock without a parent matches
  // nothing.
  if (lockParent && otherParent == lockParent) SyncFork();
}

}  // namespace FloppetAPI
