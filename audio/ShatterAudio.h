#pragma once
// The sounds of a brittle object (a pane, a plate): a crack when an impact weakens it and a
// shatter when it breaks apart. The shatter base calls Crack with the magnitude of the step's
// weighted impulse and Shatter with the impact magnitude, each at the impact point. Both
// components turn the impact into a compressed volume (ShatterAudioCompress): `ShatterAudio`
// plays library emitters at the point, `ShatterAudioAudioSource` picks a clip from its own
// lists and plays it on its object's audio source. An object may carry either or both.
// Missing emitters, sources and empty lists are skipped without a word. Main thread only.
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine
class Sound2;

/// The settings both shatter sound components share.
class ShatterAudioSettings : public engine::Component {
 public:
  /// Impact that gives volume 1 before compression.
  float scenicImpact = 100;
  /// Volume above which the compressor acts, and its ratio there.
  float compressTreshold = 0.5f;
  float compressRatio = 8;
  /// Largest shatter volume (cracks are not limited).
  float limitTreshold = 1;
  bool showDebug = false;
  /// Kept with the settings for the sound designers; the volume law does not read them.
  float volume = 1, pitch = 1, volumeCrack = 0.5f, pitchCrack = 1;

  /// impact / scenicImpact, compressed above compressTreshold by compressRatio; with `limit`
  /// (a shatter) at most limitTreshold. `impact` is a non-negative impulse magnitude.
  float Compress(float impact, bool limit) const;
};

class ShatterAudio : public ShatterAudioSettings {
 public:
  engine::Ref<Sound2> shatter;
  engine::Ref<Sound2> crack;
  /// Plain sources: the shatter one is started on a shatter; the crack one is only reported.
  engine::Ref<engine::AudioSource> audioShatter;
  engine::Ref<engine::AudioSource> audioCrack;

  /// One-shot of `shatter` at `pos` with the limited volume (pitch 1), then `audioShatter` plays.
  void Shatter(float impact, const engine::Vector3& pos);
  /// One-shot of `crack` at `pos` with the compressed volume (pitch 1).
  void Crack(float impact, const engine::Vector3& pos);
};

class ShatterAudioAudioSource : public ShatterAudioSettings {
 public:
  std::vector<std::shared_ptr<engine::AudioClip>> shatterAudioClips;
  std::vector<std::shared_ptr<engine::AudioClip>> crackAudioClips;
  /// The audio source on this object, found at the first frame.
  engine::Ref<engine::AudioSource> currentAudioSource;
  /// The last pick and the size of the list it came from.
  int currentArrayEntry = 0;
  int currentArrayLength = 0;

  void OnFirstFrame() override;
  /// A random shatter clip at the limited volume on the object's source.
  void Shatter(float impact, const engine::Vector3& pos);
  /// A random crack clip at the compressed volume on the object's source.
  void Crack(float impact, const engine::Vector3& pos);
  /// currentArrayEntry = a uniform pick in [1, currentArrayLength): the first clip of a list of
  /// several is its designer's reference take and is never played. A list of one clip has no
  /// such range; its only clip (0) is picked.
  void RandomArrayEntry();

 private:
  void PlayFrom(const std::vector<std::shared_ptr<engine::AudioClip>>& clips, float v);
};
