/*
 * Reduces a collision report to speeds, an impulse and a contact, with one search for the fastest
 * approaching contact shared by both speed queries.
 */
#include "core/CollisionExtensions.h"

using engine::Vector3;

namespace {

struct Best {
  const ContactPointReport* contact = nullptr;
  float normalSpeed = 0.0f;
  float tangentSpeed = 0.0f;
};

// Splits the relative velocity along each normal, taken as unit length: velocity (3, 4, 0) with
// normal (0, 1, 0) gives normal speed 4 and tangent speed 3. The returned contact points into the
// report, which must outlive it.
Best FindFastestApproach(const CollisionReport& c) {
  Best best;
  const Vector3& v = c.relativeVelocity;
  for (const ContactPointReport& p : c.contacts) {
    float normalSpeed = Vector3::Dot(p.normal, v);
    float tangentSpeed = (v - p.normal * normalSpeed).Magnitude();
    // Starting from 0 with a strict test drops separating and purely sliding contacts, and a tie
    // keeps the earlier one.
    if (normalSpeed > best.normalSpeed) {
      best.contact = &p;
      best.normalSpeed = normalSpeed;
      best.tangentSpeed = tangentSpeed;
    }
  }
  return best;
}

}  // namespace

Vector3 CollisionExtensions::GetPoint(const CollisionReport& c) {
  return c.contacts.empty() ? Vector3::zero() : c.contacts.front().point;
}

Vector3 CollisionExtensions::GetImpulse(const CollisionReport& c) {
  if (!c.contacts.empty() && Vector3::Dot(c.impulse, c.contacts.front().normal) < 0.0f) return -c.impulse;
  return c.impulse;
}

Vector3 CollisionExtensions::GetNormalTangentVelocitiesAndImpulse(const CollisionReport& c) {
  Best b = FindFastestApproach(c);
  return {b.normalSpeed, b.tangentSpeed, c.impulse.Magnitude()};
}

CollisionAnalysis CollisionExtensions::Analyze(const CollisionReport& c, const SoundLookup& findSound) {
  CollisionAnalysis a;
  a.pos = GetPoint(c);
  a.impulse = c.impulse.Magnitude();
  Best b = FindFastestApproach(c);
  a.normalVelocity = b.normalSpeed;
  a.tangentVelocity = b.tangentSpeed;
  // With no approaching contact, the position stays the first contact's and the materials stay
  // null.
  if (b.contact) {
    a.pos = b.contact->point;
    a.mat1 = b.contact->thisMaterial;
    a.mat2 = b.contact->otherMaterial;
    if (findSound) {
      if (auto s = findSound(*b.contact)) {
        a.id2 = s->id;
        a.volume2 = s->volume;
        a.pitch2 = s->pitch;
      }
    }
  }
  return a;
}
