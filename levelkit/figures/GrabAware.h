#pragma once
// Level objects that change with the figures' hold on them or their weight on them. The grab
// system tells the first IGrabbable on a held object or its parents when the first hand takes
// hold (OnGrab) and when the last hand lets go (OnRelease); standing is asked of the figures'
// ground managers every frame.
#include "character/IGrabbable.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Ref.h"
#include "levelkit/JointBase.h"
#include "levelkit/Node.h"
#include "levelkit/NodeSocket.h"

namespace FloppetAPI {

/// Node: `output` is 1 while any figure holds the object (or something below it), else 0.
class GrabSensor : public Node, public IGrabbable {
 public:
  NodeOutput output;
  /// The first hand took hold.
  void OnGrab() override { output.SetValue(1); }
  /// The last hand let go.
  void OnRelease() override { output.SetValue(0); }
};

/// A body that is heavier (or lighter) while held: on grab its mass becomes the mass it had at
/// activation times massMultiplyOnGrab; on release that mass comes back.
class MassChangeOnGrab : public engine::Component, public IGrabbable {
 public:
  float massMultiplyOnGrab = 1;
  /// The own body when unset at activation.
  engine::Ref<engine::RigidBody> rigid;
  /// The mass recorded at activation (kg).
  float mass = 0;

  void OnActivated() override;
  void OnGrab() override;
  void OnRelease() override;
};

/// An object welded to `lockParent` by a fixed joint on this object except while a figure holds
/// it: the joint is made before the first frame and at every release, and destroyed on grab.
class FixOnRelease : public engine::Component, public IGrabbable {
 public:
  /// The body to weld to (none: welded to the world).
  engine::Ref<engine::RigidBody> lockParent;
  /// The weld while it exists.
  engine::Ref<engine::FixedJoint> joint;

  void OnFirstFrame() override;
  void OnGrab() override;
  void OnRelease() override;

 private:
  void Weld();
};

/// Every frame: the own configurable joint's target rotation is rotationStepped (Euler degrees)
/// while any figure stands on this object or something below it, else rotationNotStepped.
class RotateWhenStepped : public engine::Component {
 public:
  engine::Vector3 rotationNotStepped;
  engine::Vector3 rotationStepped;
  /// The own configurable joint, taken at activation.
  engine::Ref<engine::ConfigurableJoint> joint;

  void OnActivated() override;
  void FrameTick() override;
};

/// A one-axis joint that takes a different spring and damper while a figure holds it, and on
/// release holds the pose it was let go in (its target becomes its value) with its own spring.
class JointParamsOnGrab : public engine::Component, public IGrabbable {
 public:
  float damper = 0;
  float spring = 0;
  /// The own kit joint when unset at activation.
  engine::Ref<JointBase> joint;
  /// The joint's own spring and damper, recorded at activation.
  float originalDamper = 0;
  float originalSpring = 0;

  void OnActivated() override;
  void OnGrab() override;
  void OnRelease() override;
};

/// Registers the components above (under their scene names).
void RegisterGrabAwareTypes();

}  // namespace FloppetAPI
