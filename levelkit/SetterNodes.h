#pragma once
// Nodes that apply a signal to a body: a hinge motor's speed, the kinematic flag, a rotation
// (absolute, or a step per processing that counts whole turns), a scale and a position offset.
// Those with a triggerSignal follow that value signal instead of their input: they subscribe on
// activation (taking its current value) and unsubscribe on deactivation. They keep only the
// start pose, recorded once; a level reset re-processes them, which puts each body at the pose
// of its input's reset value. They run on every peer.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Ref.h"
#include "levelkit/Node.h"
#include "levelkit/SignalBase.h"

namespace FloppetAPI {

/// The subscription a setter holds on its triggerSignal.
class TriggerSubscription {
 public:
  void Start(SignalBase* s, SignalBase::Listener l);
  void Stop();

 private:
  engine::Ref<SignalBase> signal_;
  SignalBase::Token token_ = 0;
};

class SignalSetAngularVelocity : public Node {
 public:
  static constexpr float ANGULAR_VELOCITY_WAKE_THRESHOLD = 0.01f;
  NodeInput input;
  float maxForce = 1;
  /// Degrees per second at input 1.
  float maxVelocity = 1;
  /// Forces the body's angular velocity every physics step as well.
  bool infiniteTorque = false;
  /// The motor's force follows |input|: at 0 the hinge spins freely.
  bool freeSpin = false;
  /// Without a triggerSignal: runs at input 1 from activation.
  bool Powered = false;
  engine::Ref<SignalBase> triggerSignal;
  engine::Ref<engine::HingeJoint> joint;
  engine::Ref<engine::RigidBody> body;
  bool showDebug = false;

  void OnActivated() override;
  void OnDeactivated() override;
  void Process() override { SignalChanged(input.value); }
  void SignalChanged(float v);
  void PhysicsTick() override;

 private:
  TriggerSubscription sub_;
};

class SignalSetKinematic : public Node {
 public:
  NodeInput input;
  engine::Ref<engine::RigidBody> body;
  void OnActivated() override;
  void Process() override;
};

class SignalSetRotation : public Node {
 public:
  NodeInput input;
  /// Whole turns of the incremental mode.
  NodeOutput tickedOver;
  /// Degrees per unit of the value.
  float multiplier = 1;
  engine::Vector3 rotationVector{1, 0, 0};
  /// Aim the own configurable joint's target rotation instead of moving the body.
  bool applyToJoint = true;
  engine::Ref<SignalBase> triggerSignal;
  /// Every processing with a non-zero input turns one further step of multiplier degrees.
  bool incrementlMovement = false;
  bool showDebug = false;
  float storedValue = 0;
  float storedRotation = 0;
  float storedOutput = 0;
  engine::Ref<engine::ConfigurableJoint> joint;
  engine::Ref<engine::RigidBody> body;
  engine::Quaternion initialRotation;

  void OnActivated() override;
  void OnDeactivated() override;
  void Process() override;
  void SignalChanged(float v);

 private:
  TriggerSubscription sub_;
};

class SignalSetScale : public Node {
 public:
  NodeInput input;
  engine::Vector3 targetScale{2, 2, 2};
  engine::Ref<SignalBase> triggerSignal;
  engine::Ref<engine::Object> targetObject;
  engine::Vector3 initialScale{1, 1, 1};

  /// Records the start scale as soon as the object is built, so that a reset processed in the
  /// same frame as the load (before the first frame) scales from the scene's scale.
  void OnBuilt() override;
  void OnFirstFrame() override;
  void OnDeactivated() override;
  void Process() override { SignalChanged(input.value); }
  /// Scale = initialScale + (targetScale - initialScale) x v, v clamped to 0..1.
  void SignalChanged(float v);

 private:
  bool recorded_ = false;
  TriggerSubscription sub_;
};

class SignalSetTranslation : public Node {
 public:
  NodeInput input;
  float multiplier = 1;
  engine::Vector3 translationVector{1, 0, 0};
  /// Without a body: move in the parent's space.
  bool transformLocal = false;
  engine::Ref<SignalBase> triggerSignal;
  engine::Ref<engine::RigidBody> body;
  engine::Vector3 initialPosition;

  void OnActivated() override;
  void OnDeactivated() override;
  void Process() override { SignalChanged(input.value); }
  void SignalChanged(float v);

 private:
  TriggerSubscription sub_;
};

}  // namespace FloppetAPI
