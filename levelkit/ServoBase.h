#pragma once
// Servos: nodes that turn a signal into motion. A servo keeps a commanded `position` and moves it
// toward what `input` asks, never faster than maxSpeed and never changing speed faster than
// maxAcceleration, scaled by a power factor; then it makes a joint follow that position. `motor`
// is 1 while the motor is engaged (for motor sounds and lights), `velocity` the speed as a
// fraction of maxSpeed.
//
// ServoBase is the base of the servos that own an engine configurable joint themselves
// (AngularServo, LinearServo); its settings are its own fields and it replicates the measured
// position and both outputs. It simulates only where the simulation is authoritative (not on a
// joined client, not while a replay plays); clients apply the replicated state.
//
// A servo is placed by the first level reset (Process inside the reset bracket); before that its
// position reads -10000.
#include "levelkit/Node.h"
#include "multiplayer/INetBehavior.h"
#include "multiplayer/NetFloat.h"

namespace FloppetAPI {

/// Position: the input (0..1, or -1..1 with signedInput) picks a point of minValue..maxValue.
/// Speed: the input is a signed speed command (-1..1 of maxSpeed); the motor output switches off
/// at the ends. SpeedIgnoreLimit: as Speed, and a kinematic servo is not clamped to the range.
enum class ServoMode : int { Position = 0, Speed = 1, SpeedIgnoreLimit = 2 };

/// The motion law both servo designs share: one physics step of the commanded position.
struct ServoLaw {
  ServoMode mode = ServoMode::Position;
  float input = 0;
  /// Power factor: scales the position's motion (not the speed itself).
  float k = 1;
  /// Position mode's goal.
  float goal = 0;
  float minValue = -1, maxValue = 1, maxSpeed = 1, maxAcceleration = 10, tensionDist = 0.1f, reverseDelay = 0.1f;
  float dt = 0.02f;
  /// Position mode: zero the speed on arrival (the servo motor) or keep it (ServoBase).
  bool zeroSpeedAtGoal = false;
  /// The command the speed-mode end test reads (input, or k x input).
  float endCommand = 0;
  /// The power lets the motor engage.
  bool powered = true;

  /// The running state a step changes.
  struct State {
    float& speed;
    float& position;
    float& reachedEnd;
    float& disableMotorTime;
    float& direction;
  };
  /// Moves the state one step; returns the motor output (0 or 1).
  float Step(State s) const;
  /// Position mode's goal for an input: Lerp(min, max, input) or, signed, of (input + 1) / 2.
  static float Goal(float input, bool signedInput, float minValue, float maxValue);
};

class ServoBase : public Node, public Multiplayer::INetBehavior {
 public:
  ServoBase();

  ServoMode mode = ServoMode::Position;
  /// "Input: Source signal"
  NodeInput input;
  /// "Input: Power - multiplies the maxspeed"; initial value 1.
  NodeInput power;
  /// "Output: 1 when motor is engaged, 0 when no motor is working"
  NodeOutput motor;
  /// "Output: 1 when moving at maxSpeed"
  NodeOutput velocity;
  bool signedInput = false;
  /// Where a speed-mode servo is put on a reset ("Value that matches model state").
  float initialValue = 0;
  float minValue = -1;
  float maxValue = 1;
  float maxAcceleration = 10;
  float maxForce = 0;
  /// Seconds the motor output stays off after the motion reverses.
  float reverseDelay = 0.1f;
  /// Set by the subclass at OnBuilt: the body is moved directly (SetStatic), not by a drive.
  bool isKinematic = false;

  // --- running state ---
  float speed = 0;
  float position = -10000;
  float reachedEnd = 0;
  float disableMotorTime = 0;
  float direction = 0;
  float actualPosition = 0;
  /// Quantiser of the replicated position (a fraction of the range).
  Multiplayer::NetFloat encoder{1.0f, 12, 3, 8};

  /// Largest speed of the position per second (> 0: the velocity output divides by it).
  float MaxSpeed() const { return maxSpeed; }
  /// Refuses values that are not above 0 (logged; the old value stays).
  void SetMaxSpeed(float v);
  /// How far the command may run ahead of the body; also the spring scale (> 0).
  float TensionDist() const { return tensionDist; }
  void SetTensionDist(float v);

  /// Raises tensionDist to at least one step of maxSpeed. Subclasses find and set up their joint
  /// first, then call this.
  void OnBuilt() override;
  /// Inside a reset bracket: places the servo at its reset position at once. Otherwise nothing
  /// (the physics step reads the inputs itself).
  void Process() override;
  void PhysicsTick() override;

  /// The joint's measured position in the units of `position`.
  virtual float GetActualPosition() = 0;
  /// Drives the joint toward `pos` with that spring and damper; inside a reset bracket the body
  /// is put there at once.
  virtual void SetJoint(float pos, float spring, float damper) = 0;
  /// Puts a kinematic body at `pos` (may do nothing).
  virtual void SetStatic(float pos) = 0;

  // --- replication: fraction of the range, motor, velocity ---
  void StartNetwork(Multiplayer::NetIdentity&) override {}
  void CollectState(Multiplayer::NetStream& stream) override;
  void ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) override;
  void ApplyState(Multiplayer::NetStream& state) override;
  void CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1, Multiplayer::NetStream& delta) override;
  void AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) override;
  int CalculateMaxDeltaSizeInBits() override;
  void SetMaster(bool) override {}
  void ResetState(int) override {}

 private:
  void Apply(float fraction, float m, float v);
  float maxSpeed = 1;
  float tensionDist = 0.1f;
};

}  // namespace FloppetAPI
