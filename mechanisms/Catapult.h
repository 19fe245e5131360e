#pragma once
// Catapult: the hand-worked siege catapult. Players wind a windlass (a drum they grab and turn)
// that pulls the throwing arm down through a gear until the machine is armed; pulling the release
// lever then swings the arm up, throwing what lies on it, players included. A state machine over
// Idle / Wind / Trigger / Fire locks and unlocks the parts with fixed joints, turns the arm and the
// drum kinematically, springs the drum and the lever back, clicks while winding and feeds the
// catapult rope the turns on the drum.
//
// The host alone runs the machine: a peer that simulated it on its own would throw its own copy
// of every rider and hand out the cannon achievement from its own guesses. The drum angle and the
// state are replicated; a client turns the arm and the drum from them, clicks as the replicated
// drum passes the teeth and plays the release on the step into Fire. The host tells the riders'
// peers through an event, and each peer awards the achievement to its own figures only.
#include <cstdint>

#include "core/level/IPostReset.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "multiplayer/INetBehavior.h"
#include "multiplayer/NetFloat.h"

class Sound2;
class CatapultRope;
class Floppet;

namespace engine {
class HingeJoint;
class RigidBody;
class Transform;
}  // namespace engine

class Catapult : public engine::Component, public IPostReset, public Multiplayer::INetBehavior {
 public:
  enum class CatapultState { Idle = 0, Wind = 1, Trigger = 2, Fire = 3 };

  engine::Ref<Sound2> ratchetSound;
  engine::Ref<Sound2> releaseSound;
  CatapultState state = CatapultState::Idle;
  engine::Ref<CatapultRope> rope;
  engine::Ref<engine::RigidBody> arm;
  engine::Ref<engine::RigidBody> body;
  engine::Ref<engine::RigidBody> windlass;
  engine::Ref<engine::HingeJoint> release;
  engine::Ref<engine::Object> springRatchet;
  bool shoot = false;
  bool armed = false;
  float gearRatio = 12;
  float windlassAngle = 0;
  float topWindlassAngle = 660;
  float bottomWindlassAngle = -276;
  float currentTooth = -90;
  float toothStep = 30;
  float speed = 0;
  float acceleration = -3600;
  engine::Vector3 startPos;
  engine::Quaternion startRot;
  float initialWindlassAngle = 0;
  float timeReleased = 0;
  float timeFired = 0;
  bool fired = false;
  uint32_t evtCannon = 0;
  /// Quantiser of the replicated drum angle: +-2048 degrees to a sixteenth.
  Multiplayer::NetFloat angleEncoder{2048, 16, 6, 11};

  engine::Ref<Sound2> RatchetSound() const { return ratchetSound; }
  void SetRatchetSound(engine::Ref<Sound2> s) { ratchetSound = s; }
  engine::Ref<Sound2> ReleaseSound() const { return releaseSound; }
  void SetReleaseSound(engine::Ref<Sound2> s) { releaseSound = s; }
  engine::Ref<CatapultRope> Rope() const { return rope; }
  void SetRope(engine::Ref<CatapultRope> r) { rope = r; }
  engine::Ref<engine::RigidBody> Arm() const { return arm; }
  void SetArm(engine::Ref<engine::RigidBody> b) { arm = b; }
  engine::Ref<engine::RigidBody> Body() const { return body; }
  void SetBody(engine::Ref<engine::RigidBody> b) { body = b; }
  engine::Ref<engine::RigidBody> Windlass() const { return windlass; }
  void SetWindlass(engine::Ref<engine::RigidBody> b) { windlass = b; }
  engine::Ref<engine::HingeJoint> Release() const { return release; }
  void SetRelease(engine::Ref<engine::HingeJoint> j) { release = j; }
  engine::Ref<engine::Object> SpringRatchet() const { return springRatchet; }
  void SetSpringRatchet(engine::Ref<engine::Object> t) { springRatchet = t; }
  float GearRatio() const { return gearRatio; }
  /// A ratio of zero would divide the arm's angle by zero.
  void SetGearRatio(float v) { gearRatio = v != 0 ? v : 1; }
  float WindlassAngle() const { return windlassAngle; }
  void SetWindlassAngle(float v) { windlassAngle = v; }
  float TopWindlassAngle() const { return topWindlassAngle; }
  void SetTopWindlassAngle(float v) { topWindlassAngle = v; }
  float BottomWindlassAngle() const { return bottomWindlassAngle; }
  void SetBottomWindlassAngle(float v) { bottomWindlassAngle = v; }
  float ToothStep() const { return toothStep; }
  /// A step of zero or less would click on every step; the smallest is a degree.
  void SetToothStep(float v) { toothStep = v >= 1 ? v : 1; }
  float Acceleration() const { return acceleration; }
  void SetAcceleration(float v) { acceleration = v; }

  /// The arm's Euler angle about x for a drum angle: -angle / gearRatio.
  float ArmAngle(float drumAngle) const { return -drumAngle / gearRatio; }
  /// The unwrapped drum angle after reading a drum at `z` degrees, from `previous`: the step is
  /// brought into (-180, 180].
  static float Unwrap(float previous, float z);
  /// Pitch of a winding click: 0.5 at the top angle, 1 at the bottom.
  float ClickPitch(float drumAngle) const;
  /// The rope's turns for a drum angle: angle / -360 + 1.5.
  static float WindCount(float drumAngle) { return drumAngle / -360.0f + 1.5f; }

  void OnBuilt() override;
  void OnFirstFrame() override;
  void PhysicsTick() override;
  void PostResetState(int checkpoint) override;

  void SetState(CatapultState next);
  void LockPull();
  void LockTrigger();
  void UnlockPull();
  void UnlockTrigger();
  void ReadWindlass();
  engine::Quaternion WriteArm();
  engine::Quaternion WriteWindlass();
  void PullBackWindlass();
  void PullDownTrigger();
  /// The spring on the drum: 2000 once armed, else 30.
  float WindlassPull() const { return armed ? 2000.0f : 30.0f; }
  /// The spring on the lever: 50 while winding or at the trigger, 3000 otherwise.
  float TriggerPull() const { return state == CatapultState::Wind || state == CatapultState::Trigger ? 50.0f : 3000.0f; }
  void SetArmed(bool v) { armed = v; }

  /// A client's side of the replicated state.
  void Apply(float angle, CatapultState next);

  void StartNetwork(Multiplayer::NetIdentity& identity) override;
  void CollectState(Multiplayer::NetStream& stream) override;
  void ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) override;
  void ApplyState(Multiplayer::NetStream& state) override;
  void CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1, Multiplayer::NetStream& delta) override;
  void AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) override;
  int CalculateMaxDeltaSizeInBits() override;
  void SetMaster(bool) override {}
  void ResetState(int) override {}

  /// Clicks and release sounds played here (host or client), for the level's checks.
  int clicks = 0;
  int releases = 0;

 private:
  static bool Authoritative();
  bool Grabbed(const engine::RigidBody* b) const;
  void EnterIdle();
  void LeaveIdle();
  void UpdateIdle();
  void UpdateWind();
  void UpdateTrigger();
  void UpdateFire();
  void Fire();
  void Click(float pitch);
  void PlayRelease();
  /// Awards the cannon achievement when one of this device's figures stands on the arm.
  void AwardLocalRiders();
  void OnCannon(Multiplayer::NetStream& stream);
  void Lock(engine::RigidBody* part);
  void Unlock(engine::RigidBody* part);
  engine::Vector3 SpringPoint() const;
};
