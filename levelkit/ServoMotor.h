#pragma once
// The servo node that drives any one-axis joint of the kit (JointBase: angular, linear, pull or
// gap) through the joint's SetTarget and SetValue, with the motion law of ServoBase. The range,
// speed, acceleration and tension come from the joint. Its power input is a voltage: the factor
// is power / neededVoltage, and counts as 0 below 0.9 in magnitude; with unpoweredWithoutVoltage
// an unpowered joint goes limp (its drive force 0). It replicates only its outputs: the joint
// replicates its own value.
//
// Without a network identity it simulates on every peer; once StartNetwork gave it one, only
// where the simulation is authoritative.
#include "engine/scene/Ref.h"
#include "levelkit/JointBase.h"
#include "levelkit/ServoBase.h"

namespace Multiplayer {
class NetIdentity;
}

namespace FloppetAPI {

class ServoMotor : public Node, public Multiplayer::INetBehavior {
 public:
  ServoMotor();

  /// "The things that needs to move vertically when told"; the first JointBase of the object
  /// when empty at OnBuilt.
  engine::Ref<JointBase> joint;
  ServoMode mode = ServoMode::Position;
  /// "Input: Source signal"
  NodeInput input;
  /// "Power: the power needed for this to work"; initial value 0.
  NodeInput power;
  NodeOutput motor;
  NodeOutput velocity;
  float reverseDelay = 0.1f;
  bool signedInput = false;
  engine::Ref<Multiplayer::NetIdentity> identity;
  /// Log each operation ("Use this in order to show the prints coming from the script").
  bool showDebug = false;
  /// Without power the joint's drive force is 0.
  bool unpoweredWithoutVoltage = false;

  // --- running state ---
  float speed = 0;
  float position = -10000;
  float oldpower = 0;
  float reachedEnd = 0;
  float disableMotorTime = 0;
  float direction = 0;
  /// The joint's maxForce captured at OnBuilt, restored when power returns.
  float maxForce = 0;
  float actualPosition = 0;

  /// The voltage at which the motor runs at full speed (> 0: the power factor divides by it).
  float NeededVoltage() const { return neededVoltage; }
  /// Refuses values that are not above 0 (logged; the old value stays).
  void SetNeededVoltage(float v);
  /// The power factor of a power input value: power / neededVoltage, 0 below 0.9 in magnitude.
  float PowerFactor(float powerValue) const;

  /// Finds the joint when unset, sets it up and captures its maxForce.
  void OnBuilt() override;
  /// Inside a reset bracket: target and body at the reset position. Otherwise nothing.
  void Process() override;
  void PhysicsTick() override;

  /// The joint's value.
  float GetActualPosition();
  /// position = angle; the body jumps there when the joint's value differs.
  void SetPosition(float angle);
  /// The joint's target = pos (written only when it differs).
  void SetJoint(float pos);
  /// Clears the speed-mode end mark (for scene wiring).
  void ResetMotorState();

  // --- replication: motor, velocity ---
  void StartNetwork(Multiplayer::NetIdentity& id) override;
  void CollectState(Multiplayer::NetStream& stream) override;
  void ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) override;
  void ApplyState(Multiplayer::NetStream& state) override;
  void CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1, Multiplayer::NetStream& delta) override;
  void AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) override;
  int CalculateMaxDeltaSizeInBits() override;
  void SetMaster(bool) override {}
  void ResetState(int) override {}

 private:
  void Debug(const char* text) const;
  /// The joint, or null with the debug line of a missing joint.
  JointBase* Joint() const;
  bool networked_ = false;
  float neededVoltage = 1;
};

}  // namespace FloppetAPI
