#pragma once
// CatapultNew: a catapult built from the kit's joints. Players wind a ratchet; while winding the
// arm's target follows the ratchet. Pulling the release (nobody on the ratchet, arm not near its
// top) throws: the arm is driven up along fireStart + a t^2/2 + b t^3/3 while the ratchet unwinds
// in step, riders are thrown and earn the cannon achievement, and their hands are freed 0.12 s
// after the arm reached the top. The host simulates; the ratchet phase and the firing flag are
// replicated, and a client plays the release sound on the rising flag.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "multiplayer/INetBehavior.h"

class Sound2;
class CatapultRope;

namespace FloppetAPI {
class AngularJoint;
class RatchetJoint;
}  // namespace FloppetAPI

class CatapultNew : public engine::Component, public Multiplayer::INetBehavior {
 public:
  engine::Ref<FloppetAPI::RatchetJoint> ratchet;
  engine::Ref<FloppetAPI::AngularJoint> arm;
  engine::Ref<FloppetAPI::AngularJoint> release;
  engine::Ref<Sound2> releaseSound;
  engine::Ref<CatapultRope> rope;
  bool firing = false;
  bool hasFloppet = false;
  float catapultAngle = 0;
  float initialAcceleration = 90;
  float accelerationAcceleration = 270;
  float fireTime = 0;
  float fireStart = 0;
  float releaseArmIn = 0;
  float initialMass = 0;
  float armMass = 0;
  /// Release sounds played (host or client).
  int releasesPlayed = 0;

  engine::Ref<FloppetAPI::RatchetJoint> Ratchet() const { return ratchet; }
  void SetRatchet(engine::Ref<FloppetAPI::RatchetJoint> j) { ratchet = j; }
  engine::Ref<FloppetAPI::AngularJoint> Arm() const { return arm; }
  void SetArm(engine::Ref<FloppetAPI::AngularJoint> j) { arm = j; }
  engine::Ref<FloppetAPI::AngularJoint> Release() const { return release; }
  void SetRelease(engine::Ref<FloppetAPI::AngularJoint> j) { release = j; }
  engine::Ref<Sound2> ReleaseSound() const { return releaseSound; }
  void SetReleaseSound(engine::Ref<Sound2> s) { releaseSound = s; }
  engine::Ref<CatapultRope> Rope() const { return rope; }
  void SetRope(engine::Ref<CatapultRope> r) { rope = r; }
  float InitialAcceleration() const { return initialAcceleration; }
  void SetInitialAcceleration(float v) { initialAcceleration = v; }
  float AccelerationAcceleration() const { return accelerationAcceleration; }
  void SetAccelerationAcceleration(float v) { accelerationAcceleration = v; }

  /// The unclamped arm angle t seconds into a throw from `start`.
  float Profile(float start, float t) const {
    return start + initialAcceleration * t * t / 2 + accelerationAcceleration * t * t * t / 3;
  }
  /// Mass factor: 2 (firing with a rider) / 1.5 (firing) / 0.2 (held, not at ratchet or release) / 1.
  static float MassFactor(bool firing, bool hasFloppet, bool held, bool atControls);
  /// The ratchet's value as a fraction of its range.
  float RatchetPhase() const;

  void OnBuilt() override;
  void AfterFrameTick() override;
  void PhysicsTick() override;
  /// The client side of the state.
  virtual void Apply(float ratchetPhase, bool firing);

  void StartNetwork(Multiplayer::NetIdentity&) override {}
  void CollectState(Multiplayer::NetStream& stream) override;
  void ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) override;
  void ApplyState(Multiplayer::NetStream& state) override;
  void CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1, Multiplayer::NetStream& delta) override;
  void AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) override;
  int CalculateMaxDeltaSizeInBits() override;
  void SetMaster(bool) override {}
  void ResetState(int) override { firing = false; }

 protected:
  /// The release's sound, on the host's pull and on a client's rising flag.
  virtual void PlayRelease();
  /// A throw started on the host (after its sound).
  virtual void OnThrowStarted() {}

 private:
  void StartThrow();
};
