#pragma once
// Owner of the main mixer's exposed level parameters. The player's sound settings arrive as
// levels 0..1 and leave as decibels; an ambience zone change crossfades seven zone offsets into
// the groups underneath them. Main thread only.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class AudioMixer;
}

/// The seven offsets (dB) an ambience zone asks of the mixer.
struct ZoneMixLevels {
  float mainVerbLevel = 0, musicLevel = 0, ambienceLevel = 0, effectsLevel = 0, physicsLevel = 0,
        characterLevel = 0, ambienceFxLevel = 0;
};

class GameAudio : public engine::Component {
 public:
  /// Set on activation; the last one activated wins. A reference: it empties with its component.
  static inline engine::Ref<GameAudio> instance;

  /// The mixer whose parameters are set; unset: the audio engine's own when one runs.
  engine::AudioMixer* mainMixer = nullptr;
  float musicLevel = 0, reverbLevel = 0, ambienceLevel = 0, effectsLevel = 0;
  float physicsLevel = -18, characterLevel = -8, ambienceFxLevel = 0;
  float transitionPhase = 1, transitionSpeed = 0;
  ZoneMixLevels from, to, current;

  /// Master law: -80 dB at 0, -24 dB half way, 0 dB at 1.
  static float MasterDb(float level);
  /// Effects, music and voice: -80 dB at 0, 0 dB at 0.8 (the "on" level), +6 dB at 1.
  static float UserDb(float level);

  void SetMasterLevel(float level);
  void SetFXLevel(float level);
  void SetMusicLevel(float level);
  void SetVoiceLevel(float level);
  /// In dB; nothing in the game calls it (the settings carry no reverb level).
  void SetReverbLevel(float db);
  /// Crossfades the zone offsets linearly from where they stand to `zone` over `duration`
  /// seconds; a duration of 0 or less lands on them in the next frame.
  void SetAmbienceZoneMix(const ZoneMixLevels& zone, float duration);

  void OnActivated() override;
  void FrameTick() override;

 private:
  engine::AudioMixer* Mixer() const;
  void Set(const char* parameter, float db) const;
  void WriteZoneParameters() const;
};
