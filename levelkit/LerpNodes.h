#pragma once
// Nodes that make a signal visible or audible, or turn it into a scene event: glowing materials,
// light intensity, particle streams, sound pitch and volume, objects switched on and off, an
// animation started on a rising edge, and scene-bound callbacks. The lerp nodes hand every new
// input value to ApplyValue and act on the component they found on their own object; without
// one they do nothing. They run on every peer, following the signals that reach them there.
#include <string>

#include "core/IReset.h"
#include "engine/math/Color.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Ref.h"
#include "levelkit/Node.h"

class Sound2;
namespace engine {
class AudioSource;
class Light;
class ParticleSystem;
class Renderer;
}  // namespace engine

namespace FloppetAPI {

class LerpBase : public Node {
 public:
  NodeInput input;
  void Process() override { ApplyValue(input.value); }
  virtual void ApplyValue(float value) = 0;
};

/// The own renderer's material glows with from..to at the input, not clamped (2 doubles the
/// colour, for bloom).
class LerpEmission : public LerpBase {
 public:
  engine::Color from = engine::Color::black();
  engine::Color to = engine::Color::white();
  bool showDebug = false;
  engine::Ref<engine::Renderer> meshRenderer;

  void OnBuilt() override;
  void ApplyValue(float v) override;
};

/// The own light's intensity, from..to over the input clamped to 0..1.
class LerpLightIntensity : public LerpBase {
 public:
  float from = 0;
  float to = 1;
  engine::Ref<engine::Light> lightComp;

  void OnBuilt() override;
  void ApplyValue(float v) override;
};

/// Emits one particle whose start colour is a random mix of two colour pairs, each blended from
/// off to on at `v` (clamped to 0..1); shared by the lerp and tween particle streams.
void EmitBlendedParticle(engine::ParticleSystem& ps, const engine::Color& off1, const engine::Color& off2,
                         const engine::Color& on1, const engine::Color& on2, float v);

/// A particle stream of rateOff..rateOn particles a second over the input (clamped), coloured
/// between the off and on colour pairs; fractions of a particle carry over between frames.
class LerpParticles : public LerpBase {
 public:
  engine::Color colorOff1 = engine::Color::white();
  engine::Color colorOff2 = engine::Color::white();
  engine::Color colorOn1 = engine::Color::white();
  engine::Color colorOn2 = engine::Color::white();
  float rateOff = 0;
  float rateOn = 100;
  /// Stored for scenes; nothing reads it.
  float timer = 0;
  float rate = 0;
  float sinceLastEmit = 0;
  engine::Ref<engine::ParticleSystem> particles;
  float storedValue = 0;

  void OnActivated() override;
  void ApplyValue(float v) override;
  void FrameTick() override;
  /// One particle whose start colour is a random mix of the two pairs blended at `v`.
  void Emit(float v);
};

/// Pitch from..to (cents) over the input clamped to 0..1: on the own Sound2, else on the own
/// audio source.
class LerpPitch : public LerpBase {
 public:
  float from = 0;
  float to = 0;
  engine::Ref<Sound2> sound;
  engine::Ref<engine::AudioSource> scenicSound;

  void OnBuilt() override;
  void ApplyValue(float v) override;
};

/// Volume from..to (decibels, silent at or below -120) blended linearly in amplitude.
class LerpVolume : public LerpBase {
 public:
  float from = 0;
  float to = 0;
  engine::Ref<Sound2> sound;
  engine::Ref<engine::AudioSource> scenicSound;

  void OnBuilt() override;
  void ApplyValue(float v) override;
};

/// Starts the own audio source when it is silent and sets its volume to the input itself;
/// from and to are stored for scenes but, as levels were tuned with it, not applied.
class LerpVolumeAudioSource : public LerpBase {
 public:
  float from = 0;
  float to = 1;
  bool showDebug = false;
  engine::Ref<engine::AudioSource> sound;

  void OnBuilt() override;
  void ApplyValue(float v) override;
};

/// `target` is active while |input| >= 0.5.
class SignalSetActive : public Node {
 public:
  NodeInput input;
  engine::Ref<engine::Object> target;
  void Process() override;
};

/// Plays the own animator's state `animationName` when |input| rises to 0.5 or more; a fall
/// plays nothing.
class SignalPlayAnimation : public Node {
 public:
  NodeInput input;
  std::string animationName;
  bool isOn = false;
  void Process() override;
};

/// Calls triggerEvent when the input rises through 0.5 (only the first time until a level reset
/// with onlyTriggerOnce); a reset calls resetEvent.
class SignalScenicEvent : public Node, public IReset {
 public:
  NodeInput input;
  bool onlyTriggerOnce = false;
  engine::CallbackList triggerEvent;
  engine::CallbackList resetEvent;
  bool hasTriggered = false;
  float prevInput = 0;

  void Process() override;
  void ResetState(int checkpoint) override;
};

}  // namespace FloppetAPI
