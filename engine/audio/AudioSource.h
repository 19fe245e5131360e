#pragma once
// A sound source on an object: plays a clip (or only its sample callback) through the mixer,
// 2D or 3D. Its settings are plain values read by the audio system once per frame, which works
// out the channel gains from the listener and hands them to the source's voices. One-shots are
// extra voices of the same source that end by themselves. Main thread only, except the sample
// callback, which runs on the audio thread.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/math/Curve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;

enum class AudioRolloffMode { Logarithmic, Linear, Custom };
enum class AudioCurveType { CustomRolloff, Spread, SpatialBlend };

/// Where the listener is, as the audio system passes it to the sources.
struct ListenerPose {
  Vector3 position;
  Quaternion rotation;
};

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  /// Every live source (main thread).
  static const std::vector<AudioSource*>& All();

  const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
  /// Stops the source and makes `clip` the one it plays.
  void SetClip(std::shared_ptr<const AudioClip> clip);

  // --- playback ---
  /// Plays from the present position; a source already playing starts over.
  void Play();
  /// Plays after `seconds` of the mixer's clock.
  void PlayDelayed(float seconds);
  /// Plays when the mixer's clock (AudioEngine::DspTime) reaches `dspTime` (at once if past).
  void PlayScheduled(double dspTime);
  /// Stops and rewinds; one-shots stop as well.
  void Stop();
  void Pause();
  void UnPause();
  /// Playing or waiting for a scheduled start (not while paused).
  bool IsPlaying() const;
  bool IsPaused() const;
  /// Plays `clip` once on an extra voice at `volumeScale` × this source's volume and `pitch` ×
  /// its pitch; it follows the source and ends by itself.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f, float pitch = 1.0f);
  int ActiveOneShots() const;

  bool Loop() const { return loop_; }
  void SetLoop(bool loop);
  /// Position in seconds / in sample frames of the clip; for a source without a clip, the
  /// time / frames its sample callback has played since Play (at the mixer's rate).
  float Time() const;
  void SetTime(float seconds);
  int64_t TimeSamples() const;
  void SetTimeSamples(int64_t frames);

  // --- levels ---
  float Volume() const { return volume_; }
  void SetVolume(float v) { volume_ = v < 0 ? 0 : v; }
  float Pitch() const { return pitch_; }
  void SetPitch(float p);
  bool Mute() const { return mute_; }
  void SetMute(bool m) { mute_ = m; }
  /// 0 most important .. 256 least; kept for the game's voice management.
  int Priority() const { return priority_; }
  void SetPriority(int p) { priority_ = p < 0 ? 0 : p > 256 ? 256 : p; }
  AudioMixerGroup* OutputGroup() const { return group_; }
  /// The group the source plays into; null is the master group.
  void SetOutputGroup(AudioMixerGroup* group);
  /// The same by name, looked up in the mixer when the source next plays (scene files).
  void SetOutputGroupName(std::string name);
  std::string OutputGroupName() const;
  /// Starts playing by itself once its object is running (first frame, and each re-activation).
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool on) { playOnAwake_ = on; }
  /// Level of the send to the reverb return (1 = as loud as the dry signal).
  float ReverbZoneMix() const { return reverbMix_; }
  void SetReverbZoneMix(float m) { reverbMix_ = m < 0 ? 0 : m; }

  // --- space ---
  /// 0 = 2D (no panning, no distance), 1 = fully 3D.
  float SpatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float b) { spatialBlend_ = b < 0 ? 0 : b > 1 ? 1 : b; }
  /// Spread of the 3D image in degrees, 0 (a point) to 360 (all around, no panning).
  float Spread() const { return spread_; }
  void SetSpread(float degrees) { spread_ = degrees < 0 ? 0 : degrees > 360 ? 360 : degrees; }
  float MinDistance() const { return minDistance_; }
  void SetMinDistance(float d) { minDistance_ = d < 0 ? 0 : d; }
  float MaxDistance() const { return maxDistance_; }
  void SetMaxDistance(float d) { maxDistance_ = d < 0.01f ? 0.01f : d; }
  AudioRolloffMode RolloffMode() const { return rolloff_; }
  void SetRolloffMode(AudioRolloffMode m) { rolloff_ = m; }
  /// Curves over [0, 1] of the maximum distance: the custom roll-off (gain), the spread
  /// (fraction of 360 degrees) and the spatial blend; while set they replace the fixed values.
  void SetCustomCurve(AudioCurveType type, std::optional<Curve> curve);
  const std::optional<Curve>& GetCustomCurve(AudioCurveType type) const;

  // --- audio thread ---
  /// Runs on the audio thread with every block the source plays (see SampleCallback); a source
  /// without a clip then plays stereo silence through it. Empty clears it.
  void SetSampleCallback(SampleCallback callback);

  // --- the audio system ---
  /// Works out the gains from the listener and passes them and the cut-off to the voices.
  void UpdateOutput(const ListenerPose& listener);
  /// Distance gain (the roll-off alone) at distance `d`.
  float RolloffGainAt(float distance) const;
  /// Drops one-shots that have ended.
  void CollectOneShots();

  void OnFirstFrame() override;
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  struct OneShot {
    std::unique_ptr<AudioVoice> voice;
    float volumeScale;
    float pitch;
  };
  AudioVoice* EnsureVoice();
  void StartAt(int64_t frame);
  void Route(AudioVoice& v, const ListenerPose& listener, float scale);
  ListenerPose CurrentListener() const;

  std::shared_ptr<const AudioClip> clip_;
  std::unique_ptr<AudioVoice> voice_;
  std::vector<OneShot> oneShots_;
  std::shared_ptr<SampleCallback> callback_;
  bool loop_ = false;
  float volume_ = 1, pitch_ = 1;
  bool mute_ = false;
  int priority_ = 128;
  AudioMixerGroup* group_ = nullptr;
  std::string groupName_;  // to look up when group_ is unset
  bool playOnAwake_ = false;
  bool awake_ = false;  // the first frame has run
  float reverbMix_ = 1;
  float spatialBlend_ = 0, spread_ = 0;
  float minDistance_ = 1, maxDistance_ = 500;
  AudioRolloffMode rolloff_ = AudioRolloffMode::Logarithmic;
  std::array<std::optional<Curve>, 3> curves_;
};

}  // namespace engine
