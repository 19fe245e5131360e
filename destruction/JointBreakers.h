#pragma once
// Small unreplicated components that each do one thing to a joint of their level object:
// - BreakOnSignal: destroys the joint when a value signal rises above `treshold` (then rests
//   until the next level reset arms it again with whatever joint its holder carries by then);
// - BreakOnDisplacement: once told to check, destroys the joint when the body has moved more
//   than `breakDiscplacement` from where it started, and reports `broken`;
// - BreakForceScale: the joint is weaker (break force x scaleFactor) while `contactBody` touches;
// - FixFixedJoint: re-adds a fixed joint to the world, or makes the present one give at once;
// - ShrinkColliderOnImpact: grows (or shrinks) its box collider back to full size by 0.01 of it
//   per physics step.
// Main thread only.
#include "core/level/IPostReset.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "levelkit/Node.h"
#include "levelkit/SignalBase.h"

namespace engine {
class BoxCollider;
class Joint;
class Object;
class RigidBody;
}  // namespace engine
class Sound2;

class BreakOnSignal : public engine::Component, public IPostReset {
 public:
  engine::Ref<Sound2> sound;
  float treshold = 0;
  engine::Ref<engine::Joint> jointToBreak;
  engine::Ref<SignalBase> source;
  /// The object carrying the joint; the joint's own object when unset.
  engine::Ref<engine::Object> jointHolder;

  void OnBuilt() override;
  void OnActivated() override;
  void OnDeactivated() override;
  /// The signal changed: above the threshold (while enabled) the joint goes.
  void SignalChanged(float value);
  /// Armed again, with the first joint the holder now carries.
  void PostResetState(int checkpoint) override;

 private:
  SignalBase::Token token_{};
  engine::Ref<SignalBase> listening_;
};

class BreakOnDisplacement : public FloppetAPI::Node {
 public:
  float breakDiscplacement = 0.5f;
  FloppetAPI::NodeInput startChecking;
  FloppetAPI::NodeOutput broken;
  /// True once checking was switched on (never cleared).
  bool areWeBroken = false;
  bool showDebug = false;
  engine::Vector3 startingPos;

  void OnFirstFrame() override;
  void Process() override;
  void FrameTick() override;
};

class BreakForceScale : public engine::Component {
 public:
  engine::Ref<engine::Joint> joint;
  float scaleFactor = 0.1f;
  /// Contacts with colliders of this body count (none: colliders without a body).
  engine::Ref<engine::RigidBody> contactBody;
  int contacts = 0;
  float initialBreakForce = 0;

  void OnFirstFrame() override;
  void OnContactEnter(const engine::Contact& contact) override;
  void OnContactExit(const engine::Contact& contact) override;
};

class FixFixedJoint : public engine::Component {
 public:
  /// When the object carries no fixed joint: one to the world, unbreakable, no collision with
  /// the connected side, mass scales 1.
  void ReAddJoint();
  /// When it carries one: break force and torque 0 (it gives at the next step under any load).
  void MakeJointBreakable();
};

class ShrinkColliderOnImpact : public engine::Component {
 public:
  engine::Vector3 size;
  engine::Ref<engine::BoxCollider> collider;
  float scale = 1;

  void OnActivated() override;
  void PhysicsTick() override;
};
