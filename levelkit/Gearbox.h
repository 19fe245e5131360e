#pragma once
// The gear lever of a drivable cart: a handle on a hinge that a figure moves between reverse,
// neutral, first and second. While it is held the gear follows the handle across the midpoints
// between the gates, the hinge limits keep it out of second unless the grab began in first or
// second, and a steering wheel's centering spring stiffens in second; held or not, the hinge
// spring holds the handle in the current gear's gate and the output is that gear's drive value.
// GearboxAudio plays the engine, shift and reverse-beep sounds: on the authority it follows the
// gearbox, and it replicates the lever's sound state (held, gear) so clients play their own.
#include <cstdint>

#include "core/IReset.h"
#include "core/level/IPostReset.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Ref.h"
#include "levelkit/Node.h"
#include "multiplayer/INetBehavior.h"

class Sound2;

namespace FloppetAPI {

class Gearbox : public Node, public IPostReset {
 public:
  /// Stored for scenes; nothing reads them.
  float gearChangeTime = 3, springSnap = 5000, springRelax = 100;
  /// Degrees of the gates.
  float reverseAngle = -30;
  float neutralAngle = 0;
  float firstAngle = 30;
  float secondAngle = 60;
  /// Drive values (neutral gives 0).
  float reverseValue = -0.2f;
  float firstValue = 0.2f;
  float secondValue = 1;
  engine::Ref<engine::HingeJoint> steeringWheel;
  float centeringSpring1st = 100;
  float centeringSpring2st = 300;
  engine::Ref<engine::HingeJoint> joint;
  /// -1 reverse, 0 neutral, 1 first, 2 second.
  int32_t gear = 0;
  NodeOutput output;

  void OnActivated() override;
  /// Degrees the handle has turned about the hinge axis since activation.
  float HandleAngle() const;
  /// The gear of a handle angle (midpoints between the gates).
  int32_t GearForAngle(float a) const;
  float GateAngle(int32_t g) const;
  float DriveValue(int32_t g) const;
  void PhysicsTick() override;
  /// Neutral, with the spring aimed at its gate.
  void PostResetState(int checkpoint) override;

 private:
  engine::Quaternion invInitialLocalRotation_;
  int32_t grabbedInGear_ = 0;
  bool grabbed_ = false;
};

enum class GearboxSampleType : int { ReverseIdleFirstSecond = 0, FirstSecond = 1 };

class GearboxAudio : public engine::Component, public IReset, public Multiplayer::INetBehavior {
 public:
  engine::Ref<Gearbox> gearbox;
  engine::Ref<engine::RigidBody> lever;
  /// Stored for scenes; nothing reads them.
  float volume = 1, gearVolume = 1, holdEngineOn = 1.5f;
  /// The engine loop, with sample variants "A".."D".
  engine::Ref<Sound2> engine;
  engine::Ref<Sound2> gearShift;
  engine::Ref<Sound2> gearReverse;
  engine::Ref<Sound2> reverseBeep;
  GearboxSampleType sampleType = GearboxSampleType::ReverseIdleFirstSecond;

  int32_t CurrentGear() const { return currentGear_; }
  bool LeverGrabbed() const { return leverGrabbed_; }

  /// Only where the simulation is authoritative (not on a client, not while a replay plays).
  void FrameTick() override;
  /// Sets the sounds for a gear.
  void SetGet(int32_t gear);
  void GrabLever();
  void ReleaseLever();
  void ResetState(int) override {}

  /// One bit held, two bits gear + 1.
  static constexpr int kStateBits = 3;
  void StartNetwork(Multiplayer::NetIdentity&) override {}
  void CollectState(Multiplayer::NetStream& stream) override;
  void ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) override;
  void ApplyState(Multiplayer::NetStream& state) override;
  void CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1,
                      Multiplayer::NetStream& delta) override;
  void AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) override;
  int CalculateMaxDeltaSizeInBits() override { return 1 + kStateBits; }
  void SetMaster(bool) override {}

 private:
  int32_t currentGear_ = 0;
  bool leverGrabbed_ = false;
};

}  // namespace FloppetAPI
