/*
 * Gathers contact forces along one axis and turns the strongest opposing pair into pushes. Each
 * contact event goes through ContactForce and Record, which keep one extreme per sign; PhysicsTick
 * then uses both and clears them for the next step.
 */
#include "levelkit/Pushing.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsTypes.h"
#include "levelkit/NodeClock.h"

using engine::Mathf::Clamp;
using engine::Mathf::InverseLerp;
using engine::Vector3;

float Pushing::ContactForce(const Vector3& impulse, const Vector3& firstNormal, float step) const {
  // The impulse is taken pointing along the first contact's normal.
  const Vector3 j = Vector3::Dot(impulse, firstNormal) < 0 ? -impulse : impulse;
  // Impulse divided by step time is force. With direction +x, a first normal of +x, an impulse of
  // 10 along x and a step of 0.02 s, this gives 500, and the next line makes it -500; a normal of
  // -x ends at +500.
  float f = Vector3::Dot(j, direction) / step;
  if (Vector3::Dot(firstNormal, j) > 0) f = -f;
  // An alignment of 0.4 weighs 0, 0.55 weighs 0.5 and 0.7 weighs 1.
  return f * InverseLerp(0.4f, 0.7f, std::fabs(Vector3::Dot(j.Normalized(), direction)));
}

void Pushing::Record(float f, engine::RigidBody* other, const Vector3& point) {
  if (f < negativeForce) {
    negativeForce = f;
    negativeBody.Reset(other);
    negativePoint = point;
  } else if (f > positiveForce) {
    positiveForce = f;
    positiveBody.Reset(other);
    positivePoint = point;
  }
}

void Pushing::Contact(const engine::Contact& contact) {
  if (contact.contacts.empty() || !contact.object || contact.object->Layer() != 0) return;
  const engine::ContactPoint& first = contact.contacts.front();
  Record(ContactForce(contact.impulse, first.normal, FloppetAPI::NodeClock::StepTime()), contact.rigidBody, first.point);
}

void Pushing::PhysicsTick() {
  if (negativeForce < -tresholdLow && positiveForce > tresholdLow) {
    // For example, -500 x 5 is clamped to -1000, and a body moving at 1 unit per second receives
    // half of that. At speed 2 the push has faded to nothing.
    if (engine::RigidBody* b = negativeBody.Get(); b && !b->IsKinematic())
      b->AddForceAtPosition(direction * InverseLerp(2, 0, b->Velocity().Magnitude()) *
                                Clamp(negativeForce * multiplier, -maxForce, 0.0f),
                            negativePoint);
    if (engine::RigidBody* b = positiveBody.Get(); b && !b->IsKinematic())
      b->AddForceAtPosition(direction * InverseLerp(2, 0, b->Velocity().Magnitude()) *
                                Clamp(positiveForce * multiplier, 0.0f, maxForce),
                            positivePoint);
  }
  // Zero forces mean no contact recorded yet, so the bodies and points left from this step need no
  // clearing.
  negativeForce = 0;
  positiveForce = 0;
}
