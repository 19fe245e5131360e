/*
 * Sums the impulses that hit this object and, once per physics step, judges the sum of two steps
 * against the plate's limit. The contact callbacks feed HandleCollision, which adds to
 * adjustedImpulse and keeps the strongest point; PhysicsTick then compares, shifts this step's sum
 * into lastFrameImpact and starts a new one.
 */
#include "destruction/VoronoiShatterLinked.h"

#include "character/ContactReport.h"
#include "core/CollisionExtensions.h"
#include "destruction/ShatterHardness.h"
#include "destruction/VoronoiShatter.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Object.h"

// A plate that no longer exists counts as shattered, so toShatter may be dereferenced after a
// false result.
bool VoronoiShatterLinked::PlateShattered() const {
  const VoronoiShatter* plate = toShatter.Get();
  return !plate || plate->shattered;
}

void VoronoiShatterLinked::OnContactEnter(const engine::Contact& contact) {
  if (!PlateShattered()) HandleCollision(contact);
}

void VoronoiShatterLinked::OnContactStay(const engine::Contact& contact) {
  if (!PlateShattered()) HandleCollision(contact);
}

void VoronoiShatterLinked::HandleCollision(const engine::Contact& contact) {
  // Gathered on every peer: whether a step's sum shatters is decided by the plate's authority.
  if (contact.contacts.empty()) return;
  const engine::Vector3 impulse = -CollisionExtensions::GetImpulse(ToCollisionReport(contact));
  const float sq = impulse.SqrMagnitude();
  if (sq < impulseTreshold * impulseTreshold) return;
  const engine::Object* hitter = contact.collider ? &contact.collider->GetObject() : contact.object;
  const float h = ShatterHardness::WeightOf(hitter, floppetHardness);
  // Ranked by squared impulse times weight: an impulse of 20 at weight 0.5 ranks as 200 but adds
  // 10 to the sum.
  if (sq * h > maxImpact) {
    maxImpact = sq * h;
    maxImpactPoint = contact.contacts.front().point;
  }
  adjustedImpulse += impulse * h;
}

void VoronoiShatterLinked::PhysicsTick() {
  if (PlateShattered()) return;
  maxImpact = 0;
  // With 60 from the last step and 50 from this one in the same direction, 110 passes a limit of
  // 100 that neither reaches alone.
  const engine::Vector3 twoSteps = adjustedImpulse + lastFrameImpact;
  if (twoSteps.SqrMagnitude() > breakTreshold * breakTreshold) toShatter->ShatterLocal(maxImpactPoint, twoSteps);
  lastFrameImpact = adjustedImpulse;
  adjustedImpulse = engine::Vector3::zero();
}
