#pragma once
// The base of the one-axis joints that build one engine configurable joint between `body` and an
// anchor: set-up (the recorded pose, the anchor's frame), the drive law the joint types share,
// replication of the value as a fraction of the range, reset and destruction of the engine joint.
//
// The engine joint sits on the body's object and has its zero at value `centerValue`; its
// angular X angle and X position count opposite to the value, so drive targets are written as
// (centerValue - target). A kinematic body (or none) gets no engine joint: SetValue moves it
// directly and the drive does nothing.
//
// Replication (only while syncNetBody and useLimits are both set; otherwise nothing is written or
// read): InverseLerp(minValue, maxValue, value) through a NetFloat of range 1 with 12 + precision
// full bits, so a step is 1/2048 of the range and the top is sent as 2047/2048. A level reset
// reaches ResetState through the object's network identity.
#include <optional>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Ref.h"
#include "levelkit/JointBase.h"
#include "multiplayer/INetBehavior.h"
#include "multiplayer/NetFloat.h"

namespace FloppetAPI {

class JointImplementation : public JointBase, public Multiplayer::INetBehavior {
 public:
  /// Degrees to radians as the drive law writes it.
  static constexpr float kDegToRad = 0.017453292f;

  /// The moving body (required; unset is logged and the joint's own object is used).
  engine::Ref<engine::Object> body;
  /// What the body is jointed to; empty means the world.
  engine::Ref<engine::Object> anchor;
  /// True: `anchor` itself is the reference frame; false: the nearest rigid body at or above it.
  bool useTransformAnchor = false;
  /// The body and the connected body collide with each other.
  bool enableCollision = false;
  /// Set by CreateMainJoint: the value at which the engine joint's own zero lies.
  float centerValue = 0;
  engine::Ref<engine::RigidBody> rigid;
  engine::Ref<engine::RigidBody> anchorRigid;
  engine::Ref<engine::Object> anchorTransform;
  /// The body's pose at set-up in anchorTransform's frame (world without one); never updated.
  engine::Quaternion relativeRotation;
  engine::Vector3 relativePosition;
  /// The main engine joint, owned by this component.
  engine::Ref<engine::ConfigurableJoint> joint;
  /// Replicate the value (only together with useLimits).
  bool syncNetBody = true;
  bool initialized = false;
  /// Extra bits for the replicated value.
  int precision = 0;
  /// Made by StartNetwork (or on first need).
  std::optional<Multiplayer::NetFloat> encoder;

  /// The engine joint exists.
  bool jointCreated() const { return joint.Get() != nullptr; }
  /// Destroys the engine joint now (not at the end of the frame); the body is free until a reset
  /// joins it again.
  void DestroyMainJoint();

  void EnsureInitialized() override;
  float GetTarget() override { return target; }
  void SetTarget(float value) override { target = value; }

  void OnBuilt() override { EnsureInitialized(); }

  // --- replication ---
  void StartNetwork(Multiplayer::NetIdentity& identity) final;
  void SetMaster(bool) final {}
  void CollectState(Multiplayer::NetStream& stream) override;
  void ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) override;
  void ApplyState(Multiplayer::NetStream& state) override;
  void CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1, Multiplayer::NetStream& delta) override;
  void AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) override;
  int CalculateMaxDeltaSizeInBits() override;
  /// Joined: SetValue(0), the target left alone. Broken or never joined: the body back at its
  /// recorded pose and the engine joint made again.
  void ResetState(int checkpoint) override;

 protected:
  /// Computes the axes and centerValue and, unless kinematic, adds and configures the engine joint.
  virtual void CreateMainJoint() = 0;

  /// The body's object (the own object when `body` is unset).
  engine::Object& Body() const;
  /// World point / direction / rotation into anchorTransform's frame (unchanged without one).
  engine::Vector3 ToAnchorPoint(const engine::Vector3& world) const;
  engine::Vector3 ToAnchorDirection(const engine::Vector3& world) const;
  engine::Vector3 FromAnchorPoint(const engine::Vector3& local) const;
  engine::Quaternion FromAnchorRotation(const engine::Quaternion& local) const;
  /// The connected anchor as the engine reads it: in anchorRigid's frame, or world without one.
  engine::Vector3 EngineConnectedAnchor(const engine::Vector3& anchorFramePoint) const;
  /// Adds a configurable joint to the body's object, anchored by hand to anchorRigid.
  engine::ConfigurableJoint& AddEngineJoint();
  /// The motion of each linear axis (X, Y, Z), then of each angular axis.
  static void SetMotions(engine::ConfigurableJoint& j, engine::JointMotion x, engine::JointMotion y, engine::JointMotion z,
                         engine::JointMotion angularX, engine::JointMotion angularY, engine::JointMotion angularZ);
  /// The drive settings of the tension law (or the explicit spring and damper); `scale`
  /// converts tensionDist and maxSpeed into the drive's units.
  engine::JointDrive ComputeDrive(float scale) const;
  /// Writes the drive and wakes the body only when it differs from what the joint has.
  static bool SameDrive(const engine::JointDrive& a, const engine::JointDrive& b);
  void Wake();

 private:
  const Multiplayer::NetFloat& Encoder();
  bool Replicated() const { return syncNetBody && useLimits; }
};

}  // namespace FloppetAPI
