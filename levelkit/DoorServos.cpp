/*
 * Turns a trigger signal into limited-speed motion in the same way for both servos. In each
 * physics step the signal gives a goal, the commanded target moves toward it by at most
 * maxVelocity times the step time, and the result goes to the joints or, for a kinematic elevator,
 * to the body itself. The command starts at the goal when the component starts, so only later
 * signal changes are played out as motion. A step that leaves the target unchanged stops the
 * sounds and touches no body.
 */
#include "levelkit/DoorServos.h"

#include "audio/ServoSound.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "levelkit/NodeClock.h"

namespace {

// Called in every step in which the target moves, so the isPlaying test keeps a running sound from
// being started over. An unset sound is skipped.
void StartSound(ServoSound* s) {
  if (s && !s->isPlaying) s->Play();
}

void StopSound(ServoSound* s) {
  if (s && s->isPlaying) s->Stop();
}

}  // namespace

// --- sliding door pair ---

float DoorServo::Goal() const {
  const SignalBase* s = triggerSignal.Get();
  // A missing signal counts as 0 and gives minWidth. With widths 0 and 2, a signal of 0.5 asks for
  // 1.
  return engine::Mathf::Lerp(minWidth, maxWidth, s ? s->value : 0.0f);
}

void DoorServo::OnFirstFrame() {
  engine::RigidBody* l = leftDoor.Get();
  engine::RigidBody* r = rightDoor.Get();
  if (l) leftStart = l->Position();
  if (r) rightStart = r->Position();
  targetWidth = Goal();
  leftJoint.Reset(l ? l->GetObject().GetComponent<engine::ConfigurableJoint>() : nullptr);
  rightJoint.Reset(r ? r->GetObject().GetComponent<engine::ConfigurableJoint>() : nullptr);
  for (engine::ConfigurableJoint* j : {leftJoint.Get(), rightJoint.Get()})
    if (j) j->SetTargetPosition({-targetWidth * 0.5f, 0, 0});
}

void DoorServo::PhysicsTick() {
  engine::RigidBody* l = leftDoor.Get();
  engine::RigidBody* r = rightDoor.Get();
  // The gap is measured between the two bodies, so with one leaf missing neither is driven.
  if (!l || !r) return;
  const float w0 = targetWidth;
  targetWidth = engine::Mathf::MoveTowards(targetWidth, Goal(), maxVelocity * FloppetAPI::NodeClock::StepTime());
  currentWidth = engine::Vector3::Distance(l->Position(), r->Position());
  // Starts from the measured width, which ties the command to the doors. With a command of 1.02, a
  // measured gap of 0.7 and maxTensionWidth 0.2, it becomes 0.9.
  targetWidth = engine::Mathf::MoveTowards(currentWidth, targetWidth, maxTensionWidth);
  // Compares the result after the tension limit, so a blocked pair whose command is held at the
  // same width falls silent as well.
  if (targetWidth == w0) {
    StopSound(servoSound1.Get());
    StopSound(servoSound2.Get());
    return;
  }
  const engine::Vector3 target{-targetWidth * 0.5f, 0, 0};
  if (engine::ConfigurableJoint* j = leftJoint.Get(); j && !(j->TargetPosition() == target)) {
    j->SetTargetPosition(target);
    // A sleeping body would not respond to the new joint target.
    l->WakeUp();
  }
  if (engine::ConfigurableJoint* j = rightJoint.Get(); j && !(j->TargetPosition() == target)) {
    j->SetTargetPosition(target);
    r->WakeUp();
  }
  StartSound(servoSound1.Get());
  StartSound(servoSound2.Get());
}

// --- elevator ---

engine::Vector3 ElevatorServo::Goal() const {
  const SignalBase* s = triggerSignal.Get();
  return s && s->boolValue() ? onPos : offPos;
}

void ElevatorServo::OnActivated() {
  targetPos = Goal();
  body.Reset(GetObject().GetComponent<engine::RigidBody>());
  engine::RigidBody* b = body.Get();
  // Only a dynamic body is driven through a joint; a kinematic one is placed directly in
  // PhysicsTick.
  if (b && !b->IsKinematic()) {
    joint.Reset(GetObject().GetComponent<engine::ConfigurableJoint>());
    if (engine::ConfigurableJoint* j = joint.Get()) j->SetTargetPosition(targetPos);
  }
  if (b) startPos = b->Position();
  if (b && b->IsKinematic() && !GetObject().Parent())
    engine::Log::Error("ElevatorServo on " + GetObject().Name() +
                           " has no parent: a kinematic elevator moves in its parent's space and stays put",
                       GetObject().Path());
}

void ElevatorServo::PhysicsTick() {
  engine::RigidBody* b = body.Get();
  const engine::Vector3 p0 = targetPos;
  targetPos = engine::Vector3::MoveTowards(targetPos, Goal(), maxVelocity * FloppetAPI::NodeClock::StepTime());
  if (targetPos == p0) {
    StopSound(servoSound.Get());
    return;
  }
  if (b) {
    if (b->IsKinematic()) {
      engine::Object* parent = GetObject().Parent();
      if (!parent) return;  // reported at load
      // TransformVector applies the parent's rotation and scale but not its position, which
      // startPos already contains. Under an unrotated parent of scale 2, a target of (0, 1, 0)
      // lifts the body 2 units.
      b->MovePosition(startPos + parent->GetTransform().TransformVector(targetPos));
    } else if (engine::ConfigurableJoint* j = joint.Get()) {
      j->SetTargetPosition(targetPos);
    }
    b->WakeUp();
  }
  StartSound(servoSound.Get());
}
