/*
 * Applies signal values to a hinge motor, a body's kinematic flag, or the rotation, scale or
 * position of an object. Nodes with a trigger signal subscribe when they start, apply the signal's
 * current value at once, and unsubscribe on deactivation. The kinematic and rotation nodes also
 * act on their own input in Process, and the angular velocity node can force the spin in each
 * physics step. Rotation, scale and translation set through a transform or body are computed from
 * a recorded start state, so repeating a value does not add up.
 */
#include "levelkit/SetterNodes.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace FloppetAPI {

void TriggerSubscription::Start(SignalBase* s, SignalBase::Listener l) {
  // Drops an earlier subscription first, so a node that is activated twice does not get each
  // change twice. A null signal just leaves the subscription stopped.
  Stop();
  if (!s) return;
  token_ = s->Subscribe(std::move(l));
  signal_.Reset(s);
}

void TriggerSubscription::Stop() {
  if (SignalBase* s = signal_.Get()) s->Unsubscribe(token_);
  // Emptying the reference makes a second Stop harmless.
  signal_.Reset();
}

// --- SignalSetAngularVelocity ---

void SignalSetAngularVelocity::OnActivated() {
  Node::OnActivated();
  if (!joint) joint.Reset(GetObject().GetComponent<engine::HingeJoint>());
  if (!body) body.Reset(GetObject().GetComponent<engine::RigidBody>());
  if (engine::RigidBody* b = body.Get()) {
    // The engine clips a body's spin at this cap, in radians per second, so it is set before the
    // first command is applied.
    b->SetMaxAngularVelocity(100);
    if (SignalBase* s = triggerSignal.Get()) {
      sub_.Start(s, [this](float v) { SignalChanged(v); });
      SignalChanged(s->value);
    } else if (Powered) {
      // With no trigger signal, a node marked Powered runs as if it received a steady 1.
      SignalChanged(1);
    }
  } else if (showDebug) {
    engine::Log::Info(GetObject().Name() + " There is nothing set within the body var ");
  }
}

void SignalSetAngularVelocity::OnDeactivated() {
  Node::OnDeactivated();
  sub_.Stop();
}

void SignalSetAngularVelocity::SignalChanged(float v) {
  engine::HingeJoint* j = joint.Get();
  if (!j) {
    if (showDebug) engine::Log::Info(GetObject().Name() + " There is nothing set within the joint var ");
    return;
  }
  // With freeSpin the force fades with the signal: maxForce 50 at 0.2 gives 10, and at 0 the motor
  // switches off and the hinge turns freely. Without it, a signal of 0 keeps the full force at
  // target speed 0, which brakes the hinge.
  const float force = maxForce * (freeSpin ? std::fabs(v) : 1.0f);
  j->SetUseMotor(force > 0);
  engine::JointMotor m = j->Motor();
  m.targetVelocity = maxVelocity * v;
  m.force = force;
  m.freeSpin = false;
  j->SetMotor(m);
}

void SignalSetAngularVelocity::PhysicsTick() {
  engine::RigidBody* b = body.Get();
  engine::HingeJoint* j = joint.Get();
  if (!infiniteTorque || !b || !j) return;
  // A trigger signal takes precedence over the node's own input.
  const float s = triggerSignal ? triggerSignal->value : input.value;
  // A free-spinning body is left to coast; writing zero here would stop it dead.
  if (s == 0 && freeSpin) return;
  // maxVelocity is in degrees per second and the body takes radians: 180 at a signal of 0.5 gives
  // about 1.57. The hinge axis is turned to world space by this node's transform.
  const engine::Vector3 w =
      GetTransform().TransformDirection(j->Axis().Normalized()) * (maxVelocity * 0.017453292f * s);
  // Compares the squared difference with the threshold. Smaller deviations are not written, so a
  // body already at speed is not disturbed every step.
  if ((w - b->AngularVelocity()).SqrMagnitude() > ANGULAR_VELOCITY_WAKE_THRESHOLD) b->SetAngularVelocity(w);
}

// --- SignalSetKinematic ---

void SignalSetKinematic::OnActivated() {
  Node::OnActivated();
  if (!body) body.Reset(GetObject().GetComponent<engine::RigidBody>());
}

void SignalSetKinematic::Process() {
  // Exactly 0.5 still counts as off.
  if (engine::RigidBody* b = body.Get()) b->SetIsKinematic(input.value > 0.5f);
}

// --- SignalSetRotation ---

void SignalSetRotation::OnActivated() {
  if (showDebug) engine::Log::Info(GetObject().Name() + " Enabled ");
  Node::OnActivated();
  joint.Reset(GetObject().GetComponent<engine::ConfigurableJoint>());
  body.Reset(GetObject().GetComponent<engine::RigidBody>());
  // Recorded anew on each activation, so a node switched off and on again turns from the pose it
  // has then.
  initialRotation = body ? body->Rotation() : GetTransform().Rotation();
  if (SignalBase* s = triggerSignal.Get()) {
    sub_.Start(s, [this](float v) { SignalChanged(v); });
    SignalChanged(s->value);
  }
}

void SignalSetRotation::OnDeactivated() {
  if (showDebug) engine::Log::Info(GetObject().Name() + " Disabled ");
  Node::OnDeactivated();
  sub_.Stop();
}

void SignalSetRotation::SignalChanged(float v) {
  // The angle is in degrees: multiplier 90 with a value of 0.5 turns by 45.
  const engine::Quaternion r = engine::Quaternion::AngleAxis(multiplier * v, rotationVector);
  if (applyToJoint && joint) {
    // The joint target receives the bare turn, without the recorded start rotation.
    joint->SetTargetRotation(r);
  } else {
    const engine::Quaternion q = initialRotation * r;
    engine::RigidBody* b = body.Get();
    // A dynamic body is turned through the physics engine; a kinematic one, or an object without a
    // body, has its transform set directly.
    if (b && !b->IsKinematic()) b->MoveRotation(q);
    else GetTransform().SetRotation(q);
  }
  if (showDebug) engine::Log::Info(GetObject().Name() + " Signal Changed  Value = " + std::to_string(v));
}

void SignalSetRotation::Process() {
  if (!incrementlMovement) {
    SignalChanged(input.value);
    return;
  }
  // Adds one step per Process call with a non-zero input, whatever the size or sign of that input.
  if (input.value != 0) storedValue += 1;
  SignalChanged(storedValue);
  storedRotation = std::fabs(storedValue * multiplier);
  // With multiplier 90 the fourth step reaches 360, the count restarts at 0 and tickedOver rises
  // by one. The pose at 360 equals the one at 0, so the restart shows no jump.
  if (storedRotation >= 360) {
    if (showDebug) engine::Log::Info(GetObject().Name() + " Gone too far ");
    storedValue = 0;
    storedRotation = 0;
    storedOutput += 1;
    tickedOver.SetValue(storedOutput);
  }
}

// --- SignalSetScale ---

void SignalSetScale::OnBuilt() {
  if (!targetObject) targetObject.Reset(&GetObject());
  initialScale = targetObject->GetTransform().LocalScale();
  recorded_ = true;
}

void SignalSetScale::OnFirstFrame() {
  // The start scale must be known before the first write, or an already changed scale would be
  // taken as the start; recorded_ ensures that here and in SignalChanged.
  if (!recorded_) OnBuilt();
  if (SignalBase* s = triggerSignal.Get()) {
    sub_.Start(s, [this](float v) { SignalChanged(v); });
    SignalChanged(s->value);
  }
}

void SignalSetScale::OnDeactivated() {
  Node::OnDeactivated();
  sub_.Stop();
}

void SignalSetScale::SignalChanged(float v) {
  if (!recorded_) OnBuilt();
  // Values outside 0..1 stop at the ends: from scale 1 to 3, a value of 0.5 gives 2 and a value of
  // 2 gives 3.
  const float t = engine::Mathf::Clamp01(v);
  targetObject->GetTransform().SetLocalScale(initialScale + (targetScale - initialScale) * t);
}

// --- SignalSetTranslation ---

void SignalSetTranslation::OnActivated() {
  Node::OnActivated();
  body.Reset(GetObject().GetComponent<engine::RigidBody>());
  // MovePosition takes world coordinates, so a local start is recorded only when there is no body.
  // SignalChanged picks its setter by the same rule, and the two must stay in step.
  initialPosition = transformLocal && !body ? GetTransform().LocalPosition() : GetTransform().Position();
  if (SignalBase* s = triggerSignal.Get()) {
    sub_.Start(s, [this](float v) { SignalChanged(v); });
    SignalChanged(s->value);
  }
}

void SignalSetTranslation::OnDeactivated() {
  Node::OnDeactivated();
  sub_.Stop();
}

void SignalSetTranslation::SignalChanged(float v) {
  // Offset from the start, not from the current place: vector (0,1,0), multiplier 2 and value 0.5
  // put the object 1 above its start, however often the value repeats.
  const engine::Vector3 p = initialPosition + translationVector * (multiplier * v);
  if (engine::RigidBody* b = body.Get()) b->MovePosition(p);
  else if (transformLocal) GetTransform().SetLocalPosition(p);
  else GetTransform().SetPosition(p);
}

}  // namespace FloppetAPI
