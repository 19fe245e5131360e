/*
 * Passes each changed signal value on to a hinge motor as a speed.
 */
#include "levelkit/HingeMotorOnSignal.h"

#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"

namespace FloppetAPI {

void HingeMotorOnSignal::OnActivated() {
  SignalTweenBase::OnActivated();
  if (auto* b = GetObject().GetComponent<engine::RigidBody>()) b->SetMaxAngularVelocity(50);
}

void HingeMotorOnSignal::OnValueChanged(float value) {
  engine::HingeJoint* h = joint.Get() ? joint.Get() : GetObject().GetComponent<engine::HingeJoint>();
  if (!h) return;
  // Changes a copy of the motor so its other settings survive. With speedOn 100, a value of 0.25
  // gives 25, and 0 switches the motor off.
  engine::JointMotor m = h->Motor();
  m.targetVelocity = speedOn * value;
  h->SetMotor(m);
  h->SetUseMotor(m.targetVelocity != 0);
}

}  // namespace FloppetAPI
