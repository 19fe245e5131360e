#pragma once
// A lump of coal: its own copy of its material glows from red to yellow, with a slow flicker,
// while it heats toward its target (0.9 lit, 0 out) and cools back. The lit state is replicated
// as one bit; the glow follows at its own pace on every peer.
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "multiplayer/INetBehavior.h"
#include "multiplayer/NetFloat.h"

namespace engine {
class Material;
}

class Coal : public engine::Component, public Multiplayer::INetBehavior {
 public:
  static constexpr float kLitHeat = 0.9f;
  /// A lump put out at once drops to this and fades from there.
  static constexpr float kQuenchedHeat = 0.01f;

  /// Every active lump, in activation order.
  static std::vector<engine::Ref<Coal>> all;
  /// The glow update of every active lump, once per rendered frame (run by the first lump of
  /// the list, so one pass serves them all).
  static void UpdateAll(float dt);

  engine::Color ColdColor() const { return coldColor_; }
  void SetColdColor(const engine::Color& c) { coldColor_ = c; }
  engine::Color HotColor() const { return hotColor_; }
  void SetHotColor(const engine::Color& c) { hotColor_ = c; }
  engine::Color EmitColor() const { return emitColor_; }
  void SetEmitColor(const engine::Color& c) { emitColor_ = c; }
  float EmitIntensity() const { return emitIntensity_; }
  void SetEmitIntensity(float k) { emitIntensity_ = k; }
  float HeatUpTime() const { return heatUpTime_; }
  void SetHeatUpTime(float s) { heatUpTime_ = s; }
  float CoolDownTime() const { return coolDownTime_; }
  void SetCoolDownTime(float s) { coolDownTime_ = s; }
  float GlowFrequency() const { return glowFrequency_; }
  void SetGlowFrequency(float s) { glowFrequency_ = s; }
  float ColorFrequency() const { return colorFrequency_; }
  void SetColorFrequency(float s) { colorFrequency_ = s; }
  float Heat() const { return heat_; }
  void SetHeat(float h) { heat_ = h; }
  float TargetHeat() const { return targetHeat_; }
  bool Lit() const { return targetHeat_ > 0.0f; }
  engine::Material* Material() const { return material_.get(); }

  void Ignite() { targetHeat_ = kLitHeat; }
  void Extinguish(bool instant);
  /// One step of the glow; `time` is seconds since the game started (the flicker's phase).
  void UpdateInternal(float dt, double time);

  void OnBuilt() override;
  void OnActivated() override;
  void OnDeactivated() override;
  void FrameTick() override;

  // --- INetBehavior: one bit, lit ---
  void StartNetwork(Multiplayer::NetIdentity&) override {}
  void CollectState(Multiplayer::NetStream& stream) override { encoder_.CollectState(stream, Lit()); }
  void ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) override;
  void ApplyState(Multiplayer::NetStream& state) override;
  void CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1,
                      Multiplayer::NetStream& delta) override;
  void AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) override;
  int CalculateMaxDeltaSizeInBits() override { return encoder_.CalculateMaxDeltaSizeInBits(); }
  void SetMaster(bool) override {}
  void ResetState(int) override {}

 private:
  void ApplyLit(bool lit) { targetHeat_ = lit ? kLitHeat : 0.0f; }

  engine::Color coldColor_{1, 0, 0, 1};
  engine::Color hotColor_{1, 0.92f, 0.016f, 1};
  engine::Color emitColor_{1, 0.92f, 0.016f, 1};
  float emitIntensity_ = 2.0f;
  float heatUpTime_ = 1.0f;
  float coolDownTime_ = 3.0f;
  float glowFrequency_ = 6.0f;
  float colorFrequency_ = 6.0f;
  // Differs from the target at first, so the first update paints the lump black.
  float heat_ = 0.000001f;
  float targetHeat_ = 0.0f;
  std::shared_ptr<engine::Material> material_;
  Multiplayer::NetBoolEncoder encoder_;
};
