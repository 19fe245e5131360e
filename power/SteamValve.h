#pragma once
// A whistle and a hissing plume driven by a signal: switching on whistles once and starts a
// burst of particles (at most one a frame, at `rate` a second) and the hiss loop; switching off
// stops the hiss. SteamValve switches at a magnitude of `threshold` or more, SteamValve2 only
// above it and only for positive signals. Runs on every peer from the replicated signals.
#include "engine/scene/Ref.h"
#include "levelkit/Node.h"
#include "levelkit/NodeSocket.h"

class Sound2;
namespace engine {
class ParticleSystem;
}

class SteamValve : public FloppetAPI::Node {
 public:
  FloppetAPI::NodeInput input;

  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on) { isOn_ = on; }
  float Threshold() const { return threshold_; }
  void SetThreshold(float t) { threshold_ = t; }
  float BurstDuration() const { return burstDuration_; }
  void SetBurstDuration(float s) { burstDuration_ = s; }
  /// Particles a second during a burst.
  float Rate() const { return rate_; }
  void SetRate(float r) { rate_ = r; }
  engine::Ref<Sound2> WhistleSound() const { return whistleSound_; }
  void SetWhistleSound(engine::Ref<Sound2> s) { whistleSound_ = s; }
  engine::Ref<Sound2> HissSound() const { return hissSound_; }
  void SetHissSound(engine::Ref<Sound2> s) { hissSound_ = s; }
  float RemainingBurstTime() const { return remainingBurstTime_; }
  float SinceLastEmit() const { return sinceLastEmit_; }
  engine::ParticleSystem* Particles() const { return particles_.Get(); }

  /// Whether `value` counts as on.
  virtual bool OnAt(float value) const;

  void OnActivated() override;
  void Process() override;
  void FrameTick() override;

 private:
  bool isOn_ = false;
  float threshold_ = 0.95f;
  float burstDuration_ = 3.0f;
  float rate_ = 10.0f;
  engine::Ref<Sound2> whistleSound_, hissSound_;
  engine::Ref<engine::ParticleSystem> particles_;
  float remainingBurstTime_ = 0.0f;
  float sinceLastEmit_ = 0.0f;
};

/// The one-sided twin: on only while the signal is strictly above the threshold.
class SteamValve2 : public SteamValve {
 public:
  bool OnAt(float value) const override { return Threshold() < value; }
};
