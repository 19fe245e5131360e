#pragma once
// The sound emitter nearly everything in the game sounds through. It is bound to one sample of
// the sample library and plays its clips on sources borrowed from SoundSourcePool, routed to one
// mixer channel. It holds at most two sources: the active one (the clip playing or fading in) and
// the inactive one (the previous clip fading out), so every change of clip is a crossfade.
// One-shots borrow a source each, which goes back to the pool once it has stopped. Fades and the
// pause ramp advance once per rendered frame on unscaled time (they go on while the game is
// paused); the ramps are equal-power (level = sqrt(fraction)). Main thread only.
//
// Levels: steady level of the active source = activeVolume * baseVolume * rtVolume *
// sqrt(pauseVol) * mute; pitch of a held source = its slot's pitch * basePitch * rtPitch.
#include <cstdint>
#include <memory>
#include <string>

#include "audio/AudioChannel.h"
#include "audio/SoundLibrary.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class Sound2 : public engine::Component {
 public:
  using Sample = SoundLibrary::SerializedSample;
  using Clip = SoundLibrary::SerializedClip;

  // --- settings (scene data) ---
  std::string group;
  /// Name of the bound sample; bound on the first frame from the libraries when none is bound.
  std::string sample;
  /// Saved into the main manager's state; the emitter does not read it.
  bool useMaster = false;
  char16_t currentChoice = u'A';
  AudioChannel Channel() const { return channel_; }
  /// A value outside AudioChannel (bad scene data) falls back to Effects with a log.
  void SetChannel(int32_t value);
  float maxDistance = 30;
  float falloffStart = 1;
  float falloffPower = 0.5f;
  float lpStart = 2;
  float lpPower = 0.5f;
  float spreadNear = 1, spreadFar = 0;
  /// spatialFar is kept and saved; the curves do not read it.
  float spatialNear = 0.5f, spatialFar = 1;

  // --- run-time state ---
  std::shared_ptr<Sample> soundSample;
  bool startOnLoad = false;
  /// The forceLoop of the Play that set startOnLoad: a sound asked for before its clips arrived
  /// plays as it was asked for once they do (a one-time sound does not become a loop because the
  /// machine was slow to load it). A startOnLoad the scene sets starts looped.
  bool startOnLoadLoop = true;
  float rtVolume = 1, rtPitch = 1;
  float baseVolume = 1, basePitch = 1;
  float mute = 1;
  bool isSourcePaused = false;
  engine::Ref<engine::AudioSource> activeSource, inactiveSource;
  std::shared_ptr<Clip> activeClip, inactiveClip;
  float activeVolume = 0, inactiveVolume = 0;
  float activePitch = 1, inactivePitch = 1;
  bool activeLoop = false;
  bool fadeQueued = false;
  float fadeInTime = 0, fadeInDelay = 0, fadeInDuration = 0;
  float fadeOutTime = 0, fadeOutDuration = 0;
  float pauseVol = 1;
  float pauseSpeed = 0;
  std::shared_ptr<Clip> currentClip;
  /// Cut-off in Hz for newly borrowed sources; 22000 or more: none from the emitter.
  float lowPass = 22000;

  ~Sound2() override;

  // --- derived ---
  /// A fade, delay or pause ramp is running (the frame step does nothing otherwise).
  bool processUpdate() const;
  std::string fullName() const;
  std::string sampleLabel() const;
  /// Playing or about to: a queued or ramping fade-in, a paused source, a looping source, or a
  /// playing clip longer than 10 seconds. A non-looping clip of 10 s or less counts as not
  /// playing once its fade-in is done, even while it sounds.
  bool isPlaying() const;
  engine::AudioSource* GetActiveSource() const;

  // --- binding ---
  /// Unsubscribes from the old sample, binds `s` and subscribes OnSampleLoaded (which may run at
  /// once, or the sample starts loading). Playing clips are not touched.
  void SetSample(std::shared_ptr<Sample> s);
  virtual void OnSampleLoaded();
  virtual void OnClipDeactivated(const std::shared_ptr<Clip>& clip);
  virtual void OnClipActivating(const std::shared_ptr<Clip>& clip);

  // --- playing the sample ---
  /// Start clip, then (loop samples or forceLoop) a crossfade into the loop clip. Without a
  /// loaded sample it only remembers to start, the same way, once loaded.
  void Play(bool forceLoop = false);
  /// Fades the current clip out and plays the sample's stop clip once.
  void Stop();
  /// Changes the switch choice; with `crossfade` while playing, crossfades to its loop clip.
  void Switch(char16_t choice, bool crossfade);

  // --- one-shots ---
  void PlayOneShot(float volume = 1, float pitch = 1, float delay = 0);
  /// A clip of the sample (child type None) at `position` (zero: attached to the emitter).
  void PlayOneShot(const engine::Vector3& position, float volume = 1, float pitch = 1, float delay = 0);
  void PlayOneShot(const std::shared_ptr<Clip>& clip, const engine::Vector3& position, float volume = 1,
                   float pitch = 1, float delay = 0);

  // --- clips directly ---
  void PlaySound(const std::shared_ptr<Clip>& clip, bool loop);
  void CrossfadeSound(const std::shared_ptr<Clip>& clip, bool loop, float after, float duration);
  void CrossfadeSound(const std::shared_ptr<Clip>& clip, bool loop, float after, float duration, float outDuration,
                      float inDuration);
  /// Binds a fresh unnamed sample of one clip (level `volume`, pitch `pitch`) and plays it.
  void PlayClip(std::shared_ptr<engine::AudioClip> clip, float volume, float pitch, bool loop);
  void CrossfadeClip(std::shared_ptr<engine::AudioClip> clip, float volume, float pitch, bool loop, float after,
                     float duration, float outDuration, float inDuration);
  /// Makes `clip` the active clip: after `after` seconds it starts, ramping up over `duration`.
  void FadeIn(const std::shared_ptr<Clip>& clip, bool loop, float after, float duration);
  /// Moves the active clip to the inactive slot and fades it out over `duration` (0: at once).
  void FadeOut(float duration);
  /// FadeOut(0).
  void StopSound();
  /// Level ramps down at 1 per second (then the source pauses) / back up at 1/3 per second.
  void Pause();
  void Resume();

  // --- levels ---
  void SetVolume(float v);
  void SetPitch(float p);
  virtual void SetBaseVolume(float v);
  void SetBasePitch(float p);
  void Mute(bool on);
  void SetLowPass(float hz);
  static void SetLowPass(engine::AudioSource* source, float hz);
  void ApplyAttenuation();
  void ApplyAttenuation(engine::AudioSource& source) const;
  void ApplyVolume();
  void ApplyPitch();
  void RefreshSampleParameters();

  // --- sources ---
  /// Borrows a source: attached to the emitter at zero, else placed in the world at `position`;
  /// routed, attenuated, low-passed. Null without a source pool.
  engine::AudioSource* AcquireAudioSource(const engine::Vector3& position);
  /// Returns a source to the pool and clears the reference; a playing non-looping one is left
  /// to finish first when `waitToFinish` is set.
  static void ReleaseAudioSource(engine::Ref<engine::AudioSource>& source, bool waitToFinish);

  void OnFirstFrame() override;
  void FrameTick() override;
  void OnDestroyed() override;

 private:
  float SteadyLevel() const;
  float SampleVolume() const;
  float SamplePitch() const;
  void PauseStep(float dt);
  void FadeInStep(float dt);
  void FadeOutStep(float dt);
  void ReleaseInactive();
  void Unsubscribe();
  AudioChannel channel_ = AudioChannel::Effects;
  uint64_t subscription_ = 0;
  bool subscribed_ = false;
};
