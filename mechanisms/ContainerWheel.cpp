/*
 * Applies friction to the rigid body above it and steers a mesh by the same motion. Both ticks
 * read the body's velocity at the wheel's own position and do nothing while body is empty;
 * OnActivated fills it.
 */
#include "mechanisms/ContainerWheel.h"

#include <algorithm>

#include "character/SafeForces.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

using engine::Vector3;

void ContainerWheel::OnActivated() {
  body.Reset(GetObject().GetComponentInParent<engine::RigidBody>(true));
  if (engine::RigidBody* b = body.Get()) b->SetMaxAngularVelocity(50);
}

Vector3 ContainerWheel::Friction(const Vector3& v, float dt) const {
  if (staticFriction == 0 && rollingFriction == 0) return Vector3::zero();
  const float s = v.Magnitude();
  if (s < 0.01f || dt <= 0) return Vector3::zero();
  const float mu = s > treshold ? rollingFriction : staticFriction;
  // The first term would stop connectedMass in one step, the second is the friction limit. At
  // speed 2, mass 10, dt 0.02 and coefficient 0.2 they are 1000 and 2, so a force of 2 acts
  // against v.
  return v * (-1.0f / s) * std::min(s * connectedMass / dt, mu * connectedMass);
}

void ContainerWheel::PhysicsTick() {
  engine::RigidBody* b = body.Get();
  if (!b) return;
  const Vector3 at = GetTransform().Position();
  const Vector3 f = Friction(b->GetPointVelocity(at), engine::Engine::Instance().fixedDeltaTime);
  if (f.SqrMagnitude() == 0) return;
  SafeForces::SafeAddForceAtPosition(*b, f, at);
}

void ContainerWheel::AfterFrameTick() {
  engine::Object* m = mesh.Get();
  engine::RigidBody* b = body.Get();
  if (!m || !b || b->IsSleeping()) return;
  engine::Vector3 w = b->GetPointVelocity(GetTransform().Position());
  // The rotation set below is local, so the velocity has to be in the frame of the mesh's parent.
  if (engine::Transform* parent = m->GetTransform().Parent()) w = parent->InverseTransformDirection(w);
  const Vector3 flat = Vector3::ProjectOnPlane(w, upAxis.Normalized());
  if (flat.SqrMagnitude() < 1e-8f) return;
  const engine::Quaternion target = engine::Quaternion::FromToRotation(forwardAxis, flat);
  engine::Transform& t = m->GetTransform();
  // Speed 5 turns the mesh half way to the target per frame, 10 or more all the way.
  t.SetLocalRotation(engine::Quaternion::Lerp(t.LocalRotation(), target, engine::Mathf::Clamp01(flat.Magnitude() / 10.0f)));
}
