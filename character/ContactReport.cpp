/*
 * Copies an engine contact point by point, adding the material of each collider so that the
 * helpers need not ask the colliders themselves.
 */
#include "character/ContactReport.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

namespace {

// A contact side without a collider gets a null material, so readers must allow for null.
const engine::PhysicsMaterial* MaterialOf(const engine::Collider* c) { return c ? &c->EffectiveMaterial() : nullptr; }

}  // namespace

CollisionReport ToCollisionReport(const engine::Contact& contact) {
  CollisionReport r;
  r.relativeVelocity = contact.relativeVelocity;
  r.impulse = contact.impulse;
  r.contacts.reserve(contact.contacts.size());
  for (const engine::ContactPoint& p : contact.contacts) {
    ContactPointReport c;
    c.point = p.point;
    c.normal = p.normal;
    c.thisCollider = p.thisCollider;
    c.otherCollider = p.otherCollider;
    c.thisMaterial = MaterialOf(p.thisCollider);
    c.otherMaterial = MaterialOf(p.otherCollider);
    r.contacts.push_back(c);
  }
  return r;
}
