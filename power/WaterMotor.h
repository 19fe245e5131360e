#pragma once
// A boat's propeller (a node): while its throttle is not 0 it pushes the boat's body at the
// force point along the point's forward direction (backwards for a negative throttle), with a
// force that grows with the boat's speed, and plays a motor sound that changes when the
// propeller leaves the water. Whether it is in the water it learns from the boat's FloatingMesh;
// a motor without one counts as always in the water (and says so once).
//
// No authority test: the push reaches the body only where it is simulated; the sound plays on
// every peer. Main thread, physics step.
#include "core/IReset.h"
#include "engine/scene/Ref.h"
#include "levelkit/Node.h"

namespace engine {
class Object;
class RigidBody;
}  // namespace engine
class FloatingMesh;
class ServoSound;
class SignalBase;
class Sound2;

namespace FloppetAPI {

class WaterMotor : public Node, public IReset {
 public:
  /// Throttle: its sign sets the direction.
  NodeInput input;

  // --- settings ---
  /// When set, its value is the throttle instead of `input`.
  engine::Ref<SignalBase> TriggerSignal() const { return triggerSignal_; }
  void SetTriggerSignal(engine::Ref<SignalBase> s) { triggerSignal_ = s; }
  /// Force at standstill, per unit of speed and per unit of squared speed.
  float Force() const { return force_; }
  void SetForce(float f) { force_ = f; }
  float ForceLinear() const { return forceLinear_; }
  void SetForceLinear(float f) { forceLinear_ = f; }
  float ForceSquare() const { return forceSquare_; }
  void SetForceSquare(float f) { forceSquare_ = f; }
  engine::Ref<engine::Object> ForcePoint() const { return forcePoint_; }
  void SetForcePoint(engine::Ref<engine::Object> p) { forcePoint_ = p; }
  engine::Ref<ServoSound> GetServoSound() const { return servoSound_; }
  void SetServoSound(engine::Ref<ServoSound> s) { servoSound_ = s; }
  /// A switch sample ("A" in the water, "B" out); takes precedence over the servo sound.
  engine::Ref<Sound2> MotorSound() const { return motorSound_; }
  void SetMotorSound(engine::Ref<Sound2> s) { motorSound_ = s; }
  float PitchHigh() const { return pitchHigh_; }
  void SetPitchHigh(float p) { pitchHigh_ = p; }
  float PitchLow() const { return pitchLow_; }
  void SetPitchLow(float p) { pitchLow_ = p; }
  engine::Ref<FloatingMesh> Floatingmesh() const { return floatingmesh_; }
  void SetFloatingmesh(engine::Ref<FloatingMesh> f) { floatingmesh_ = f; }
  engine::Ref<engine::RigidBody> Rigidbody() const { return rigidbody_; }
  void SetRigidbody(engine::Ref<engine::RigidBody> b) { rigidbody_ = b; }

  // --- run time ---
  bool motorSoundActive = false;

  void OnBuilt() override;
  void PhysicsTick() override;
  /// A level reset stops a playing servo sound (a switch sample is left alone).
  void ResetState(int checkpoint) override;

  /// The current throttle.
  float Throttle() const;
  /// Whether the propeller is in the water (true without a FloatingMesh).
  bool InWater() const;
  /// The thrust at speed `speed` and throttle `a`, along the force point's forward direction.
  float Thrust(float speed, float a) const;

 private:
  engine::Ref<SignalBase> triggerSignal_;
  float force_ = 0, forceLinear_ = 0, forceSquare_ = 0;
  engine::Ref<engine::Object> forcePoint_;
  engine::Ref<ServoSound> servoSound_;
  engine::Ref<Sound2> motorSound_;
  float pitchHigh_ = 1, pitchLow_ = 1;
  engine::Ref<FloatingMesh> floatingmesh_;
  engine::Ref<engine::RigidBody> rigidbody_;
  mutable bool saidNoHull_ = false;
  bool saidNoBody_ = false;
};

}  // namespace FloppetAPI
