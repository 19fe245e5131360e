#include "character/CollisionSensor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "character/ContactReport.h"
#include "character/Floppet.h"
#include "character/FloppetHooks.h"
#include "character/GrabManager.h"
#include "character/IGrabbable.h"
#include "character/GroundManager.h"
#include "character/ReleaseGrabTrigger.h"
#include "core/CollisionExtensions.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

using engine::Vector3;

namespace {

/// Degrees between two directions; a zero vector counts as 90 from anything.
float AngleBetween(const Vector3& a, const Vector3& b) {
  const Vector3 na = a.Normalized(), nb = b.Normalized();
  const float d = std::clamp(Vector3::Dot(na, nb), -1.0f, 1.0f);
  return std::acos(d) * 57.29577951308232f;
}

/// The object that stands for what a contact touched: the other body's, else the collider's.
engine::Object* HitObject(const engine::Contact& c) {
  if (c.rigidBody) return &c.rigidBody->GetObject();
  if (c.collider) return &c.collider->GetObject();
  return c.object;
}

engine::Object* HeldObjectOf(engine::Object& touched) {
  if (IGrabbable* g = GrabManager::FindGrabbable(touched)) return &dynamic_cast<engine::Component*>(g)->GetObject();
  return &touched;
}

bool IsNoGrab(const engine::Object& o) { return o.CompareTag("NoGrab"); }

bool ClimbCheat() { return FloppetHooks::climbCheat && FloppetHooks::climbCheat(); }

void LockAll(engine::ConfigurableJoint& j) {
  j.SetXMotion(engine::JointMotion::Locked);
  j.SetYMotion(engine::JointMotion::Locked);
  j.SetZMotion(engine::JointMotion::Locked);
  j.SetAngularXMotion(engine::JointMotion::Locked);
  j.SetAngularYMotion(engine::JointMotion::Locked);
  j.SetAngularZMotion(engine::JointMotion::Locked);
  j.SetBreakForce(CollisionSensor::JOINT_BREAK_FORCE);
  j.SetBreakTorque(CollisionSensor::JOINT_BREAK_FORCE);
  j.SetEnablePreprocessing(false);
}

}  // namespace

// ---------------------------------------------------------------- hooks

void CollisionSensor::OnActivated() { FindFigure(); }

void CollisionSensor::FindFigure() {
  // The ball's sensor may be activated before the managers on its own object are added, so the
  // search is repeated while anything is missing.
  if (!grabManager) grabManager = GetObject().GetComponentInParent<GrabManager>(true);
  if (!groundManager) groundManager = GetObject().GetComponentInParent<GroundManager>(true);
  if (!floppet) floppet = GetObject().GetComponentInParent<Floppet>(true);
}

void CollisionSensor::PhysicsTick() {
  if (grabJoint && ((heldBody_ && !grabBody) || (grabObjectId_ != 0 && !grabObject))) {
    // What the hand held was destroyed: a joint without it would pin the hand to the world.
    ReleaseGrab(0);
  }
  if (!grab) {
    if (grabJoint) ReleaseGrab(0);
    // A grab the climbing rule refused leaves its object noted; letting go of the button
    // forgets it, so the hand does not count as holding on afterwards.
    if (!grabJoint) grabObject.Reset();
  }
  blockGrab -= engine::Time::FixedDeltaTime();
  if (grabFilter && grab && !grabJoint && blockGrab <= 0) TargetedGrab();
}

void CollisionSensor::OnContactEnter(const engine::Contact& contact) {
  if (contact.contacts.empty()) return;
  normalTangentVelocityImpulse = CollisionExtensions::GetNormalTangentVelocitiesAndImpulse(ToCollisionReport(contact));
  HandleCollision(contact, true);
}

void CollisionSensor::OnContactStay(const engine::Contact& contact) {
  if (contact.contacts.empty()) return;
  normalTangentVelocityImpulse = CollisionExtensions::GetNormalTangentVelocitiesAndImpulse(ToCollisionReport(contact));
  HandleCollision(contact, false);
  onStayTap2(*this, contact);
}

void CollisionSensor::OnContactExit(const engine::Contact& contact) {
  if (!groundCheck) return;
  if (engine::Object* other = HitObject(contact); other && IsOwnBody(*other)) return;
  // Any ending contact clears the flag, even while others go on: those set it again at their
  // next report.
  if (onGround) offGroundTap2(*this);
  onGround = false;
  groundObject.Reset();
}

void CollisionSensor::OnJointBroken(float breakForce) {
  // Only the grab joint's own break lets go: the hand's other joints (to the forearm, the
  // anti-stretch tie) may break without it. A grab joint made in this step's contacts was not
  // in the integration, so it cannot be the one that broke.
  engine::ConfigurableJoint* j = grabJoint.Get();
  if (!j || j->IsBuilt() || grabJointStep_ == engine::Engine::Instance().StepCount()) return;
  engine::Log::Error("Joint break force: " + std::to_string(breakForce), GetObject().Name());
  ReleaseGrab(0);
}

// ---------------------------------------------------------------- contacts

bool CollisionSensor::IsOwnBody(const engine::Object& other) const {
  return const_cast<engine::Object&>(other).Root() == GetObject().Root();
}

void CollisionSensor::HandleCollision(const engine::Contact& contact, bool enter) {
  if (contact.contacts.empty() || !contact.collider) return;
  if (IsOwnBody(contact.collider->GetObject())) return;
  if (grab && (!grabFilter || grabFilter.Get() == contact.collider)) GrabCheck(contact);
  if (groundCheck) GroundCheck(contact);
  if (enter)
    onCollideTap(&GetObject(), contact.contacts.front().point, &contact.collider->EffectiveMaterial(),
                 normalTangentVelocityImpulse);
}

void CollisionSensor::GrabCheck(const engine::Contact& contact) {
  engine::Object* hit = HitObject(contact);
  if (grabFilter || blockGrab > 0 || grabJoint || blockGrabTrigger || !hit || IsNoGrab(*hit)) return;
  const Vector3 point = contact.contacts.front().point;
  if ((point - targetPosition).SqrMagnitude() > kGrabReach * kGrabReach) return;

  FindFigure();
  engine::Collider& collider = *contact.collider;
  engine::Object& touched = collider.GetObject();
  const Vector3 hand = GetTransform().Position();
  if (floppet && floppet->onGround && !touched.GetComponentInParent<Floppet>(true) && !touched.CompareTag("Target")) {
    // On the ground a hand only takes what faces it along its reach, so brushing the floor
    // while reaching ahead grabs nothing. A loose body is easier to take than the level.
    const Vector3 reach = hand - targetPosition;
    const Vector3 n = contact.contacts.front().normal;
    const bool loose = touched.GetComponentInParent<engine::RigidBody>(true) != nullptr;
    if (Vector3::Dot(n, reach.Normalized()) < (loose ? 0.4f : 0.7f)) return;
    if (Vector3::Dot(n, reach) < (loose ? 0.05f : 0.2f)) return;
  }

  grabObject = HeldObjectOf(touched);
  if (ClimbRefused(hand.y)) return;

  auto& joint = GetObject().AddComponent<engine::ConfigurableJoint>();
  // Anchors configured automatically: the joint holds the present pose.
  joint.SetConnectedBody(contact.rigidBody);
  FinishGrab(joint, contact.rigidBody, point, collider);
}

void CollisionSensor::TargetedGrab() {
  engine::Collider* filter = grabFilter.Get();
  engine::Object& touched = filter->GetObject();
  // The named collider obeys the same refusals as a touched one: never the own body, never in
  // a no-grab zone, never what is marked "NoGrab".
  engine::RigidBody* body = touched.GetComponentInParent<engine::RigidBody>(true);
  if (IsOwnBody(touched) || blockGrabTrigger || IsNoGrab(body ? body->GetObject() : touched)) return;

  FindFigure();
  const Vector3 hand = GetTransform().Position();
  const Vector3 dir = (grabPosition - hand).Normalized();
  grabObject = HeldObjectOf(touched);
  if (ClimbRefused(grabPosition.y)) return;

  auto& joint = GetObject().AddComponent<engine::ConfigurableJoint>();
  joint.SetAutoConfigureConnectedAnchor(false);
  // The point of the hand's surface facing the grab position meets the grab position.
  joint.SetAnchor(GetTransform().InverseTransformPoint(hand + dir * HandRadius()));
  if (body) {
    joint.SetConnectedBody(body);
    joint.SetConnectedAnchor(body->GetTransform().InverseTransformPoint(grabPosition));
  } else {
    joint.SetConnectedAnchor(grabPosition);
  }
  FinishGrab(joint, body, grabPosition, *filter);
}

bool CollisionSensor::ClimbRefused(float height) const {
  if (ClimbCheat() || !floppet || floppet->state != FloppetState::Climb) return false;
  const CollisionSensor* other = otherSide.Get();
  if (!other || !other->grabObject || other->grabObject.Get() != grabObject.Get()) return false;
  return height > other->GetTransform().Position().y + handToHandClimb;
}

void CollisionSensor::FinishGrab(engine::ConfigurableJoint& joint, engine::RigidBody* body, const Vector3& point,
                                 const engine::Collider& collider) {
  LockAll(joint);
  grabJoint = &joint;
  grabBody = body;
  heldBody_ = body != nullptr;
  grabJointStep_ = engine::Engine::Instance().StepCount();
  engine::Object* held = grabObject.Get();
  grabObjectId_ = held ? held->Id() : 0;
  if (grabManager && held) grabManager->ObjectGrabbed(*held);
  onGrabTap(&GetObject(), point, &collider.EffectiveMaterial(), normalTangentVelocityImpulse);
}

float CollisionSensor::HandRadius() const {
  if (auto* s = GetObject().GetComponent<engine::SphereCollider>()) return s->Radius();
  if (auto* c = GetObject().GetComponent<engine::CapsuleCollider>()) return c->Radius();
  return 0.0f;
}

void CollisionSensor::GroundCheck(const engine::Contact& contact) {
  const Vector3 impulse = CollisionExtensions::GetImpulse(ToCollisionReport(contact));
  groundAngle = std::min(groundAngle, AngleBetween(impulse, Vector3::up()));
  float best = 90.0f;
  for (const engine::ContactPoint& p : contact.contacts) best = std::min(best, AngleBetween(p.normal, Vector3::up()));
  if (best >= kGroundAngle) return;
  groundAngle = std::min(groundAngle, best);
  if (!onGround) onGroundTap2(*this, contact);
  onGround = true;
  engine::Object* ground = HitObject(contact);
  groundObject = ground;
  FindFigure();
  if (groundManager && ground) groundManager->ObjectEnter(*ground);
}

// ---------------------------------------------------------------- operations

void CollisionSensor::ReleaseGrab(float blockTime) {
  if (engine::ConfigurableJoint* j = grabJoint.Get()) {
    if (grabManager && grabObjectId_ != 0) grabManager->ObjectReleased(grabObjectId_);
    engine::Engine::Instance().Destroy(*j);
    grabJoint.Reset();
    grabBody.Reset();
    grabObject.Reset();
    grabObjectId_ = 0;
    heldBody_ = false;
    offGrabTap();
  }
  blockGrab = std::max(blockGrab, blockTime);
}

void CollisionSensor::BlockGrab(FloppetAPI::ReleaseGrabTrigger* trigger) {
  blockGrabTrigger = trigger;
  ReleaseGrab(0);
}

void CollisionSensor::UnblockBlockGrab() { blockGrabTrigger.Reset(); }

bool CollisionSensor::IsGrabbed(const engine::Object* item) const {
  if (!item) return false;
  for (const engine::Object* o = grabObject.Get(); o; o = o->Parent())
    if (o == item) return true;
  return false;
}
