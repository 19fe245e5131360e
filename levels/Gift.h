#pragma once
// A gift box that comes back by parachute: when it falls below its body's despawn height + 10 it
// is respawned 20..29 m above a random spawn place of its group and floats down, the parachute
// opening as it nears the place and folding just before it lands. The host (or the offline game)
// runs it; the parachute's phase is replicated.
#include "engine/scene/Ref.h"
#include "levels/GiftBase.h"
#include "multiplayer/INetBehavior.h"
#include "multiplayer/NetFloat.h"

namespace engine {
class Object;
class RigidBody;
}  // namespace engine
namespace Multiplayer {
class NetBody;
}
class GiftGroup;

class Gift : public GiftBase, public Multiplayer::INetBehavior {
 public:
  enum class GiftPhase { Normal = 0, Chute = 1 };
  /// Braking of a fully open parachute, m/s^2.
  static constexpr float kChuteBraking = 50.0f;
  static const Multiplayer::NetFloat encoder;

  engine::Ref<GiftGroup> group;
  engine::Ref<Multiplayer::NetBody> netBody;
  engine::Ref<engine::RigidBody> body;
  engine::Ref<engine::Object> chute;
  float chuteHeight = 5.0f;
  float chutePhase = 0.0f;
  float targetHeight = 0.0f;
  GiftPhase phase = GiftPhase::Normal;

  /// How far the parachute is open `d` metres above the landing place: closed from 15 m up,
  /// open from 5 m to 3 m, folded again by 2 m.
  static float ChuteOpening(float d);
  /// The upward acceleration the parachute gives at `opening` while sinking at `verticalSpeed`
  /// (negative downward): none above -(2 - opening) m/s.
  static float Braking(float opening, float verticalSpeed);

  void OnFirstFrame() override;
  void PhysicsTick() override;
  /// One physics step of the host's simulation.
  void Step();
  /// Shows the parachute at `phase` (0 packs it away).
  void ApplyChutePhase(float phase);

  void StartNetwork(Multiplayer::NetIdentity& identity) override;
  void CollectState(Multiplayer::NetStream& stream) override;
  void ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) override;
  void ApplyState(Multiplayer::NetStream& state) override;
  void CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1, Multiplayer::NetStream& delta) override;
  void AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) override;
  int CalculateMaxDeltaSizeInBits() override { return encoder.CalculateMaxDeltaSizeInBits(); }
  void SetMaster(bool) override {}
  void ResetState(int) override {}

 private:
  void NormalStep();
  void ChuteStep();
};
