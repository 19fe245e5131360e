#pragma once
// A layered drone bed: the emitters on its object and below it are its voices. While it plays,
// every so often (10-30 s) a voice fades in, one fades out, or one is swapped for another, keeping
// between minVoices and maxVoices sounding. A master fade brings the whole bed in and out, and a
// menu track ducks it (to duckVolume over duckIn) until duckOut seconds before the track ends.
// Everything runs on real time, so the bed goes on while the game is paused. Main thread only.
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Sound2;

class ProceduralDroneMix : public engine::Component {
 public:
  std::vector<engine::Ref<Sound2>> activeSounds;
  std::vector<engine::Ref<Sound2>> inactiveSounds;
  float fadeMinDuration = 5, fadeMaxDuration = 10;
  float eventMinDuration = 10, eventMaxDuration = 30;
  float duckVolume = 0.2f;
  float duckIn = 2;
  float duckOut = 5;
  int minVoices = 1, maxVoices = 4;
  float duckPhase = 1;
  float duckPhaseSpeed = 0;
  float unduckAfter = std::numeric_limits<float>::max();
  float masterPhase = 0;
  float masterPhaseSpeed = 0;
  float nextEvent = 0;
  bool playing = false;
  /// Seconds of real time the bed has played.
  float time = 0;
  /// The bed's own random numbers (tests seed it).
  std::mt19937 random{0x0d20e5u};

  /// Collects the voices (every emitter on the object and below it, inactive).
  void OnBuilt() override;
  void FrameTick() override;

  /// Fades the bed in over `fadeInDuration` seconds (0 or less: at once) and starts a first voice
  /// when none sounds.
  void Play(float fadeInDuration);
  /// Fades the bed out over `fadeOutDuration` seconds (0 or less: at once); the voices go on at
  /// zero level and come back with the next Play.
  void Stop(float fadeOutDuration);
  /// Ducks under the main emitter's active track until duckOut before its end (1 s without one).
  void Duck(const Sound2& mainsound);
  void Duck(float length);
  /// False when maxVoices sound or no silent voice is free (the others still fade out).
  bool AddVoice(float fade);
  /// False when no more than minVoices sound.
  bool RemoveVoice(float fade);
  /// Swaps a sounding voice for a free silent one; only strictly between the two bounds.
  bool CrossFadeVoice(float fade);
  void ApplyMasterVolume(float dt);
  /// The level every voice is given now.
  float Level() const;

  /// One frame of `dt` seconds of real time (FrameTick passes the frame's).
  void Step(float dt);

 private:
  float Uniform(float lo, float hi);
  bool VoiceFree(const Sound2& voice) const;
  void RandomChange(float fade);
  /// When each voice's last fade-out ends (bed time), by voice.
  std::vector<std::pair<const Sound2*, float>> fadingUntil_;
};
