/*
 * Turns a body's rotation into a control value and passes it on. Activation records the starting
 * angle and value; each physics step then adds the turn since the last one, brings the value back
 * into range, and only then tells the target's actuator and the output. A reset restores the
 * recorded pair. The actuators store no value: they work out a pose or limit from the argument and
 * their settings.
 */
#include "levelkit/AngleControls.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace FloppetAPI {

namespace {

engine::Quaternion ParentRotation(const engine::Transform& t) {
  const engine::Transform* p = t.Parent();
  return p ? p->Rotation() : engine::Quaternion::identity();
}

}  // namespace

// --- ControlFromAngle ---

void ControlFromAngle::SetAxis(Axis a) {
  if (a != Axis::X && calculateAngleCorrectly_) {
    engine::Log::Error("ControlFromAngle CalculateAngleCorrectly measures only the X axis; the axis stays X",
                       GetObject().Name());
    return;
  }
  axis_ = a;
}

void ControlFromAngle::SetCalculateAngleCorrectly(bool on) {
  if (on && axis_ != Axis::X) {
    engine::Log::Error("ControlFromAngle CalculateAngleCorrectly measures only the X axis; it stays off",
                       GetObject().Name());
    return;
  }
  calculateAngleCorrectly_ = on;
}

float ControlFromAngle::MeasureAngle() const {
  if (calculateAngleCorrectly_) {
    const engine::Vector3 f = GetTransform().Forward();
    // Forward (0, 1, 0) gives atan2(1, 0), or 90 degrees; (0, 0, -1) gives 180.
    return std::atan2(f.y, f.z) * 57.29578f;
  }
  const engine::Vector3 e = GetTransform().LocalEulerAngles();
  return e[static_cast<int>(axis_)];
}

void ControlFromAngle::OnActivated() {
  if (showDebug) engine::Log::Info(GetObject().Name() + " Enabled ");
  Node::OnActivated();
  body.Reset(GetObject().GetComponent<engine::RigidBody>());
  currentAngle = originalAngle = MeasureAngle();
  originalValue = currentValue;
}

void ControlFromAngle::TurnBack(float degrees) {
  engine::RigidBody* b = body.Get();
  if (!b || !(b->AngularVelocity().Magnitude() > 0.01f)) return;
  b->SetAngularVelocity(engine::Vector3::zero());
  engine::Vector3 e;
  e[static_cast<int>(axis_)] = degrees;
  const engine::Transform& t = GetTransform();
  // Placing the turn between parent and local rotation applies it about the parent's axis, not the
  // body's own.
  b->MoveRotation(ParentRotation(t) * engine::Quaternion::Euler(e) * t.LocalRotation());
}

void ControlFromAngle::PhysicsTick() {
  const float a = MeasureAngle();
  if (justReset) {
    output.SetValue(0);
    // Rebasing to the present angle keeps any turn made since the reset out of currentValue.
    currentAngle = a;
    justReset = false;
    return;
  }
  // From 350 to 10 degrees the raw difference is -340; the loops below make it 20.
  float delta = a - currentAngle;
  currentAngle = a;
  while (delta < -180) delta += 360;
  while (delta > 180) delta -= 360;
  // An unmoved body sends nothing, so target and output keep what they last got.
  if (delta == 0) return;
  // With rangeRotations 2, a 90 degree turn adds 0.125.
  currentValue += delta / 360 / rangeRotations;
  const float low = Lower();
  if (currentValue < low) {
    if (clampFullRotation) {
      // The overshoot is read from the unclamped value, so this comes before the clamp: 0.05 below
      // low over 2 turns is 36 degrees.
      TurnBack(rangeRotations * (low - currentValue) * 360);
      currentValue = low;
    } else {
      // Carries the overshoot to the other end: -0.1 becomes 0.9.
      currentValue = 1 - (low - currentValue);
    }
  } else if (currentValue > 1) {
    if (clampFullRotation) {
      TurnBack(rangeRotations * (1 - currentValue) * 360);
      currentValue = 1;
    } else {
      currentValue = currentValue - 1 + low;
    }
  }
  if (engine::Object* t = target.Get())
    if (auto* c = t->GetComponent<IControllable>()) c->SetControlValue(currentValue);
  output.SetValue(currentValue);
}

void ControlFromAngle::ResetState(int checkpoint) {
  if (showDebug) engine::Log::Info(GetObject().Name() + " ResetState ");
  // Unless justReset rebases it, the next step counts any difference between the body's pose and
  // this angle as a turn.
  currentAngle = originalAngle;
  currentValue = originalValue;
  if (checkpoint == 0 && ResetToZeroOnRestart) justReset = true;
}

// --- actuators ---

void ControlRotation::OnBuilt() {
  if (!body) body.Reset(GetObject().GetComponent<engine::RigidBody>());
}

void ControlRotation::SetControlValue(float v) {
  if (engine::RigidBody* b = body.Get())
    b->MoveRotation(ParentRotation(GetTransform()) *
                    engine::Quaternion::AngleAxis(engine::Mathf::Lerp(min, max, v), axis));
}

void ControlJointLimit::OnActivated() {
  if (!joint) joint.Reset(GetObject().GetComponent<engine::ConfigurableJoint>());
  if (!body) body.Reset(GetObject().GetComponent<engine::RigidBody>());
}

void ControlJointLimit::SetControlValue(float v) {
  // A sleeping body would not react to the moved limit.
  if (engine::RigidBody* b = body.Get(); b && b->IsSleeping()) b->WakeUp();
  if (engine::ConfigurableJoint* j = joint.Get()) j->SetLinearLimit({engine::Mathf::Lerp(min, max, v), 0, 0});
}

void ControlPositionSpline::OnBuilt() {
  if (!body) body.Reset(GetObject().GetComponent<engine::RigidBody>());
}

void ControlPositionSpline::SetControlValue(float v) {
  engine::RigidBody* b = body.Get();
  engine::Spline* s = spline.Get();
  if (b && s) b->MovePosition(s->GetPoint(v));
}

}  // namespace FloppetAPI
