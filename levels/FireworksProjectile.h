#pragma once
// One firework rocket of the lobby's pool: shot upward, it bursts after 2 s or when it touches
// something, pushes bodies within 2 m away, knocks figures out for half a second, and goes back
// to the pool 5 s later. The host (or the offline game) flies it; clients follow its replicated
// state (two flags and the state's progress) and see its body through its replicated body.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "multiplayer/INetBehavior.h"

namespace engine {
class Light;
class Object;
class ParticleSystem;
class RigidBody;
class Transform;
}  // namespace engine
class Sound2;

class FireworksProjectile : public engine::Component, public Multiplayer::INetBehavior {
 public:
  enum class FireworkState { Inactive = 0, Shot = 1, Exploded = 2 };
  static constexpr float explodeIn = 2.0f;
  static constexpr float terminateIn = 5.0f;
  static constexpr float kSpeed = 20.0f;
  static constexpr float kBurstReach = 2.0f;
  static constexpr float kPushRadius = 8.0f;
  static constexpr float kFlightLight = 5.0f;
  static constexpr float kBurstLight = 50.0f;
  static constexpr int kBurstParticles = 128;
  /// Where idle rockets wait.
  static constexpr engine::Vector3 kParked{0.0f, -200.0f, 0.0f};

  engine::Ref<engine::Object> visual;
  engine::Ref<Sound2> shootSound, explodeSound;
  engine::Ref<engine::ParticleSystem> flyParticles, explodeParticles;
  engine::Ref<engine::Light> light;
  engine::Ref<engine::RigidBody> body;
  FireworkState state = FireworkState::Inactive;
  /// 0..1 progress of the current state.
  float life = 0.0f;

  void OnBuilt() override;
  void PhysicsTick() override;
  void OnContactEnter(const engine::Contact& contact) override;

  void Shoot(const engine::Vector3& pos, const engine::Vector3& dir);
  void Shoot(const engine::Transform& muzzle);
  /// Pushes what lies within 2 m, knocks figures there out, and turns to the burst.
  void Explode();
  /// Parks the rocket and gives it back to the pool.
  void Terminate();
  /// Shows a state at a progress on every peer: a burst (particles, sound) only while the
  /// progress is 0.5 or less, so a late joiner does not replay an old bang.
  void Apply(FireworkState newState, float newPhase, bool manageLifetime);
  /// Moves the flight on by one physics step of `dt` seconds (host or offline).
  void Step(float dt);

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
  void ApplyReceived(bool shot, bool exploded, float newLife);
};
