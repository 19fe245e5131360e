/*
 * Keeps both anchors of a joint in step with the body's distance from a reference object. The
 * first frame finds the joint and captures the connected side's offset and direction; each physics
 * step then only measures the distance and rewrites the anchors from them.
 */
#include "mechanisms/SlidingAnchor.h"

#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

using engine::Vector3;

namespace {
// The connected body's local space, or the world for a joint hung on the world.
Vector3 ToConnected(const engine::Joint& j, const Vector3& world, bool direction) {
  engine::RigidBody* b = j.ConnectedBody();
  if (!b) return world;
  // A direction must ignore the body's position, so it needs a different transform from a point.
  return direction ? b->GetTransform().InverseTransformDirection(world) : b->GetTransform().InverseTransformPoint(world);
}
}  // namespace

void SlidingAnchor::OnFirstFrame() {
  joint = GetObject().GetComponent<engine::Joint>();
  engine::Joint* j = joint.Get();
  engine::Object* ref = anchor.Get();
  if (!j || !ref) return;
  const Vector3 a = ToConnected(*j, ref->GetTransform().Position(), false);
  const float d0 = Vector3::Distance(GetTransform().Position(), ref->GetTransform().Position());
  offset = a - Vector3::up() * d0;
  connectedDirection = ToConnected(*j, Vector3::up(), true);
}

void SlidingAnchor::PhysicsTick() {
  engine::Joint* j = joint.Get();
  engine::Object* ref = anchor.Get();
  // Without a joint on the first frame, or without a reference object, the joint is left
  // untouched.
  if (!j || !ref) return;
  const float d = Vector3::Distance(GetTransform().Position(), ref->GetTransform().Position());
  j->SetAutoConfigureConnectedAnchor(false);
  j->SetAnchor(direction * d);
  j->SetConnectedAnchor(offset + connectedDirection * d);
}
