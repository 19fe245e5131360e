/*
 * Turns each contact, new or continuing, into a sideways impulse at the contact point. The contact
 * is converted to a report, the impulse is worked out from it without side effects, and a result
 * other than zero is applied to the body.
 */
#include "mechanisms/Tire.h"

#include <cmath>

#include "character/ContactReport.h"
#include "core/CollisionExtensions.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

using engine::Vector3;

void Tire::OnActivated() {
  joint = GetObject().GetComponent<engine::HingeJoint>();
  body = GetObject().GetComponent<engine::RigidBody>();
}

Vector3 Tire::GripImpulse(const CollisionReport& report) const {
  engine::HingeJoint* j = joint.Get();
  engine::RigidBody* b = body.Get();
  if (!j || !b || report.contacts.empty()) return Vector3::zero();
  const Vector3 impulse = CollisionExtensions::GetImpulse(report);
  const float up = Vector3::Dot(impulse, Vector3::up());
  // The hinge axis is local to the wheel, while velocity and impulse are in world space.
  const Vector3 axle = GetTransform().TransformDirection(j->Axis().Normalized());
  const Vector3 p = CollisionExtensions::GetPoint(report);
  const float slip = Vector3::Dot(b->GetPointVelocity(p), axle);
  if (std::fabs(slip) < kMinSlip) return Vector3::zero();
  // The sign opposes the slip, whichever way the contact impulse points: slip 2 with a vertical
  // part of -5 gives -10 along the axle.
  return axle * (slip * -std::fabs(up));
}

void Tire::Grip(const engine::Contact& contact) {
  const CollisionReport report = ToCollisionReport(contact);
  const Vector3 impulse = GripImpulse(report);
  if (impulse == Vector3::zero()) return;
  if (engine::RigidBody* b = body.Get())
    b->AddForceAtPosition(impulse, CollisionExtensions::GetPoint(report), engine::ForceMode::Impulse);
}

void Tire::OnContactEnter(const engine::Contact& contact) { Grip(contact); }
void Tire::OnContactStay(const engine::Contact& contact) { Grip(contact); }
