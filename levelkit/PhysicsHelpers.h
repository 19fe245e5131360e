#pragma once
// Small components level designers attach to physical objects to adjust how the physics engine
// treats them: where a body's centre of mass lies, when a resting pile is forced to sleep, how a
// body swings or is held, and speed caps. None is replicated by itself (the bodies are, where they
// carry their own replication). "The own body" is the rigid body on the component's object,
// taken when the component is built.
#include <vector>

#include "core/IReset.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace FloppetAPI {

/// Moves the own body's centre of mass and scales its inertia, at every activation and reset.
class CGShift : public engine::Component, public IReset {
 public:
  /// The centre of mass in the body's own space.
  engine::Vector3 localOffset;
  /// A world-space shift from the computed centre, used when localOffset is zero.
  engine::Vector3 offset;
  /// Per-axis factors on the inertia tensor.
  engine::Vector3 inertiaMultiplier = engine::Vector3::one();
  engine::Vector3 originalCG;
  engine::Vector3 originalInertia;
  bool showdebug = false;
  engine::Ref<engine::RigidBody> body;

  void OnBuilt() override;
  /// With localOffset zero and offset not, localOffset = centre of mass + offset in the object's
  /// space (a direction, scaled); then the shift is applied. Both zero: the centre of mass goes
  /// to the object's origin.
  void OnActivated() override;
  /// Applies the shift again.
  void ResetState(int checkpoint) override;
  /// Back to the centre of mass and inertia the body had when built (a part that needed the
  /// shift broke off); logs " Body is not set " without a body.
  void ResetCG();

 private:
  void Apply();
  void Debug(const char* text) const;
};

/// Puts every body of its object and below to sleep once all of them moved less than sleepSpeed
/// for sleepFrames consecutive physics steps.
class ForceSleep : public engine::Component {
 public:
  /// Units per second.
  float sleepSpeed = 0.05f;
  int sleepFrames = 30;
  std::vector<engine::Vector3> positions;
  std::vector<engine::Ref<engine::RigidBody>> bodies;
  /// Consecutive quiet steps.
  int frames = 0;

  void OnBuilt() override;
  void PhysicsTick() override;
};

/// Swings the own body kinematically: amplitude x sin((timeOffset + time) x 2 pi / period)
/// degrees about `axis` from its start rotation. A period of 0 holds it at the start rotation.
/// A body that carries a NetBody is the host's to move: on a joined client (and while a replay
/// plays) the pendulum keeps its clock but leaves the body to the replicated frames.
class Pendulum : public engine::Component {
 public:
  engine::Vector3 axis{0, 0, 1};
  engine::Quaternion originalRotation;
  float timeOffset = 0;
  /// Seconds (> 0).
  float period = 0;
  /// Degrees.
  float amplitude = 0;
  engine::Ref<engine::RigidBody> body;
  /// Seconds since the start.
  float time = 0;

  void OnBuilt() override;
  void PhysicsTick() override;
  /// The swing angle at a time (degrees).
  float AngleAt(float t) const;

 private:
  bool replicated_ = false;
};

/// Before the first frame: the nearest body at or above this object gets its centre of mass at
/// this object's position (a marker placed where the centre should be).
class CenterOfMass : public engine::Component {
 public:
  engine::Ref<engine::RigidBody> body;
  void OnFirstFrame() override;
};

/// One frame after the first: the own body is moved (through the physics step) to the world
/// rotation `euler` (degrees), once the level's joints and poses have settled.
class SetRigidRotation : public engine::Component {
 public:
  engine::Vector3 euler;
  void OnFirstFrame() override;

 private:
  engine::Routine Turn();
};

/// Holds a kinematic body at the local pose it had before the first frame.
class FreezeKinematic : public engine::Component {
 public:
  engine::Ref<engine::RigidBody> body;
  engine::Vector3 initialPosition;
  engine::Quaternion initialRotation;
  void OnFirstFrame() override;
  void PhysicsTick() override;
};

/// Once the own body sleeps, freezes its position on the chosen axes and switches itself off.
class FreezePositionOnSleep : public engine::Component {
 public:
  bool freezeX = false, freezeY = false, freezeZ = false;
  engine::Ref<engine::RigidBody> rigidbody;
  void OnBuilt() override;
  void PhysicsTick() override;
};

/// Pushes the nearest body at or above it with a constant world force at this object's position
/// while the body is awake.
class ConstantForceAtPoint : public engine::Component {
 public:
  engine::Ref<engine::RigidBody> body;
  engine::Vector3 force;
  void OnFirstFrame() override;
  void PhysicsTick() override;
};

/// On activation: the own body's largest depenetration speed.
class DepenetrationSpeed : public engine::Component {
 public:
  float max = 1000;
  void OnActivated() override;
};

/// Before the first frame: the own body's largest angular speed (radians per second).
class LimitAngularVelocity : public engine::Component {
 public:
  float maxAngular = 7;
  void OnFirstFrame() override;
};

/// On activation: the own body's largest angular speed becomes 20 radians per second.
class PreserveRoll : public engine::Component {
 public:
  engine::Ref<engine::RigidBody> body;
  void OnActivated() override;
};

}  // namespace FloppetAPI
