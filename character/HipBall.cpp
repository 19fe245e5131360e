/*
 * Turns the ball's contacts, both new and continuing, into climbing kicks through one handler.
 * That handler first stamps the time of upward impulses, then drops contacts that don't oppose the
 * walk, and takes its strength from the step probes or the reach of two holding hands. The
 * resulting impulse goes to the ball's body and its opposite to the ground manager.
 */
#include "character/HipBall.h"

#include <algorithm>

#include "character/CollisionSensor.h"
#include "character/ContactReport.h"
#include "character/Floppet.h"
#include "character/FloppetControls.h"
#include "character/GroundManager.h"
#include "character/Ragdoll.h"
#include "character/SafeForces.h"
#include "core/CollisionExtensions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

using engine::Vector3;

void Ball::OnActivated() {
  floppet = GetObject().GetComponent<Floppet>();
  ragdoll = GetObject().GetComponentInChildren<Ragdoll>(true);
}

void Ball::OnContactEnter(const engine::Contact& contact) {
  if (!contact.contacts.empty()) HandleCollision(contact);
}

void Ball::OnContactStay(const engine::Contact& contact) {
  if (!contact.contacts.empty()) HandleCollision(contact);
}

bool Ball::Probe(const Vector3& origin, const Vector3& direction, engine::RaycastHit& hit) const {
  engine::PhysicsWorld* world = engine::PhysicsWorld::Find();
  if (!world) return false;
  engine::Object* root = GetObject().Root();
  // The first hit outside this figure's root object wins; `hit` is left untouched when there is
  // none.
  for (const engine::RaycastHit& h :
       world->RaycastAll(origin, direction, kProbeLength, collisionLayers, engine::QueryTriggers::Ignore)) {
    if (h.collider && h.collider->GetObject().Root() == root) continue;
    hit = h;
    return true;
  }
  return false;
}

bool Ball::FindStep(const engine::Contact& contact, const Vector3& w) const {
  const Vector3 ahead = w.Normalized();
  for (const engine::ContactPoint& p : contact.contacts) {
    // With a walk vector of length 1 the downward ray starts 0.07 above the contact and ends 0.03
    // below it, so only a top near contact height counts.
    const Vector3 top = p.point + w * kProbeOffset + Vector3::up() * kProbeOffset;
    const Vector3 face = p.point - w * kProbeOffset - Vector3::up() * kProbeOffset;
    engine::RaycastHit hit;
    if (!Probe(top, Vector3::down(), hit) || hit.normal.y <= 0.7f) continue;
    if (!Probe(face, ahead, hit) || hit.normal.y >= 0.4f) continue;
    return true;
  }
  return false;
}

void Ball::HandleCollision(const engine::Contact& contact) {
  Floppet* f = floppet.Get();
  if (!f) return;
  const Vector3 i = CollisionExtensions::GetImpulse(ToCollisionReport(contact));
  // Stamped before the walk test, so a standing figure refreshes it too; the jump accepts a stamp
  // under 0.2 s old.
  if (i.y > 0 && f->onGround) timeSinceLastNonzeroImpulse = static_cast<float>(engine::Time::FixedTime());

  // The walk vector keeps its last value after the player stops, so a figure standing in front
  // of a kerb still finds it.
  const Vector3 w = f->controls ? f->controls->walkDirection : Vector3::zero();
  // A zero walk vector also ends here, so the probes always get a real direction.
  if (Vector3::Dot(i, w) >= 0) return;  // the contact does not push against the walk

  float s = FindStep(contact, w) ? kStepKick : 0.0f;
  const Vector3 ball = GetTransform().Position();
  if (Ragdoll* r = ragdoll.Get()) {
    CollisionSensor* left = r->partLeftHand.sensor.Get();
    CollisionSensor* right = r->partRightHand.sensor.Get();
    if (left && right && left->grabJoint && right->grabJoint) {
      const float dl = Vector3::Dot(left->GetTransform().Position() - ball, w);
      const float dr = Vector3::Dot(right->GetTransform().Position() - ball, w);
      // Hands behind the ball give a negative mean, which can't weaken a found step's kick.
      s = std::max(s, (dl + dr) * 0.5f);
    }
  }
  if (s <= 0) return;

  const Vector3 h{i.x, 0, i.z};
  // For example, i = (-4, 1, 0) with s = 1.5 gives a kick of (2, 6, 0).
  const Vector3 kick = Vector3::up() * (h.Magnitude() * s) - h / 2.0f;
  if (auto* body = GetObject().GetComponent<engine::RigidBody>()) SafeForces::SafeAddForce(*body, kick, engine::ForceMode::Impulse);
  // Dividing by the step length turns the impulse into a force.
  if (f->groundManager) f->groundManager->DistributeForce(-kick / engine::Time::FixedDeltaTime(), ball);
}
