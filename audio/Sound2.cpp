/*
 * Plays a sample's clips on pooled audio sources, with one active voice coming in and one inactive
 * voice going out. Play, Stop and Switch choose clips from the sample and build their transitions
 * from FadeOut followed by FadeIn; that order matters, because FadeOut moves the active voice
 * aside and clears the fade-in timing. FrameTick advances pause, fade-in and fade-out while one of
 * them is running, and at other times the setters write levels to the sources directly. One-shots
 * take a source of their own and leave both voices alone.
 */
#include "audio/Sound2.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioRouting.h"
#include "audio/CalculateAttenuation.h"
#include "audio/SoundLibrary.h"
#include "audio/SoundSourcePool.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioMath.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

using ChildType = SoundLibrary::SampleContainerChildType;

namespace {

// Unscaled time lets fades and pauses go on when game time is slowed or stopped. Without an engine
// no time passes.
float FrameTime() { return engine::Engine::HasInstance() ? engine::Engine::Instance().UnscaledDeltaTime() : 0.0f; }

// The ramp fraction of a fade-in; a finished (or instant) ramp ends the fade-in.
float FadeInFraction(float time, float& duration) {
  if (duration == 0) return 1;
  const float f = time / duration;
  // The duration is the caller's own field: setting it to exactly 0 is what tells processUpdate
  // that the ramp is over.
  if (f >= 1) {
    duration = 0;
    return 1;
  }
  return std::max(f, 0.0f);
}

}  // namespace

Sound2::~Sound2() { Unsubscribe(); }

void Sound2::SetChannel(int32_t value) {
  if (!IsAudioChannel(value)) {
    engine::Log::Warning("[Audio] output channel " + std::to_string(value) + " does not exist, using Effects");
    // The channel is read when a source is acquired, so a voice already sounding keeps its old
    // output group.
    channel_ = AudioChannel::Effects;
    return;
  }
  channel_ = static_cast<AudioChannel>(value);
}

bool Sound2::processUpdate() const {
  return fadeInDelay != 0 || fadeInDuration != 0 || fadeOutDuration != 0 || pauseSpeed != 0;
}

std::string Sound2::fullName() const { return group + ":" + GetObject().Name(); }

std::string Sound2::sampleLabel() const {
  return soundSample ? soundSample->category + ":" + sample : "MISS:" + sample;
}

engine::AudioSource* Sound2::GetActiveSource() const { return activeSource.Get(); }

float Sound2::SampleVolume() const { return soundSample ? soundSample->volume() : 1.0f; }
float Sound2::SamplePitch() const { return soundSample ? soundSample->pitch() : 1.0f; }

// The square root makes a pause level of 0.25 sound at half gain. Mute is a factor of 0 or 1, so
// the other levels survive it.
float Sound2::SteadyLevel() const { return activeVolume * baseVolume * rtVolume * std::sqrt(pauseVol) * mute; }

bool Sound2::isPlaying() const {
  if (!activeClip) return false;
  engine::AudioSource* s = activeSource.Get();
  if (!s && !fadeQueued) return false;
  // A paused voice still counts as playing, so a sample reload or a Switch treats it like a
  // running one.
  if (isSourcePaused) return true;
  if (fadeInDuration != 0 || fadeInDelay != 0) return true;
  if (!s) return false;
  if (s->Loop()) return true;
  // A clip that does not loop counts only when it is longer than 10 seconds. During a short one
  // this returns false once its fade-in is over, so Switch and OnSampleLoaded do not crossfade it
  // into a loop.
  return s->IsPlaying() && s->Clip() && s->Clip()->Length() > 10.0f;
}

// ---------------------------------------------------------------- binding

void Sound2::Unsubscribe() {
  // Has to run before soundSample is replaced, as the subscription belongs to the old sample. The
  // flag makes repeated calls harmless, which OnDestroyed followed by the destructor relies on.
  if (subscribed_ && soundSample) soundSample->Unsubscribe(subscription_);
  subscribed_ = false;
}

void Sound2::SetSample(std::shared_ptr<Sample> s) {
  Unsubscribe();
  soundSample = std::move(s);
  if (!soundSample) {
    sample.clear();
    return;
  }
  sample = soundSample->name;
  engine::Ref<Sound2> self(this);
  subscribed_ = true;
  // The callback holds a Ref instead of a bare pointer, so a load that finishes after the emitter
  // is gone does nothing.
  subscription_ = soundSample->Subscribe([self] {
    if (Sound2* me = self.Get()) me->OnSampleLoaded();
  });
}

void Sound2::OnSampleLoaded() {
  if (!soundSample) return;
  // A sounding emitter moves to the loop clip of the freshly loaded sample within 0.1 s. A silent
  // one starts if Play was called and no Stop has come since.
  if (isPlaying()) {
    if (auto loop = soundSample->GetClip(currentClip, currentChoice, ChildType::Loop)) {
      FadeOut(0.1f);
      FadeIn(loop, true, 0, 0.1f);
    }
  } else if (startOnLoad) {
    Play(startOnLoadLoop);
  }
}

void Sound2::OnClipDeactivated(const std::shared_ptr<Clip>&) {}
void Sound2::OnClipActivating(const std::shared_ptr<Clip>&) {}

void Sound2::OnFirstFrame() {
  // A sample given earlier, also the private one made by PlayClip, is kept.
  if (!soundSample && !sample.empty())
    if (auto s = SoundLibrary::GetSample(sample)) SetSample(std::move(s));
}

void Sound2::OnDestroyed() { Unsubscribe(); }

// ---------------------------------------------------------------- the sample

void Sound2::Play(bool forceLoop) {
  // Noted before the loaded check, so that a Play on an unloaded sample is carried out later by
  // OnSampleLoaded.
  startOnLoad = true;
  startOnLoadLoop = forceLoop;
  if (!soundSample || !soundSample->loaded) return;
  currentClip = soundSample->GetClip(nullptr, currentChoice, ChildType::Start);
  // On a sample that is not a loop, forceLoop repeats the start clip itself, which is what goes on
  // sounding if no loop clip is found below.
  if (currentClip) FadeIn(currentClip, forceLoop && !soundSample->isLoop, 0, 0);
  if (forceLoop || soundSample->isLoop) {
    if (auto loop = soundSample->GetClip(currentClip, currentChoice, ChildType::Loop)) {
      // The start clip is already sounding here. FadeOut makes it the outgoing voice, so it is
      // heard under the loop for crossFade seconds; with a crossFade of 0 it is cut at once.
      FadeOut(soundSample->crossFade);
      FadeIn(loop, true, 0, soundSample->crossFade);
    }
  }
}

void Sound2::Stop() {
  // Withdraws a Play still waiting for its sample to load.
  startOnLoad = false;
  if (!soundSample) return;
  auto stop = soundSample->GetClip(currentClip, currentChoice, ChildType::Stop);
  FadeOut(soundSample->crossFade);
  if (stop) FadeIn(stop, false, 0, soundSample->crossFade);
}

void Sound2::Switch(char16_t choice, bool crossfade) {
  if (choice == currentChoice) return;
  // Kept even when nothing plays or no crossfade is wanted, so the next Play picks its clips by
  // the new choice.
  currentChoice = choice;
  if (!soundSample || !isPlaying() || !crossfade) return;
  currentClip = soundSample->GetClip(currentClip, choice, ChildType::Loop);
  // Without a loop clip for this choice the present sound simply goes on.
  if (currentClip) {
    FadeOut(soundSample->crossFade);
    FadeIn(currentClip, true, 0, soundSample->crossFade);
  }
}

// ---------------------------------------------------------------- fades

void Sound2::FadeIn(const std::shared_ptr<Clip>& clip, bool loop, float after, float duration) {
  if (activeClip) OnClipDeactivated(activeClip);
  fadeQueued = true;
  activeClip = clip;
  OnClipActivating(clip);
  // The levels are read once, at the start of the fade; RefreshSampleParameters brings in later
  // edits of the sample.
  activeVolume = (clip ? clip->volume() : 1.0f) * SampleVolume();
  activePitch = (clip ? clip->pitch() : 1.0f) * SamplePitch();
  activeLoop = loop;
  fadeInDelay = after;
  fadeInDuration = duration;
  fadeInTime = 0;
  // Stepping right away starts a clip without delay inside this call instead of at the next tick.
  FadeInStep(FrameTime());
}

void Sound2::FadeInStep(float dt) {
  fadeInTime += dt;
  if (fadeQueued && fadeInTime >= fadeInDelay) {
    fadeQueued = false;
    // Time past the delay counts towards the ramp: with a delay of 0.5 s and 0.52 s elapsed, the
    // ramp begins at 0.02 s.
    fadeInTime -= fadeInDelay;
    fadeInDelay = 0;
    const float f = FadeInFraction(fadeInTime, fadeInDuration);
    // Acquired only when the delay is over, so a waiting clip takes no source from the pool. A
    // source still held is reused, which is how PlaySound replaces the running clip.
    if (!activeSource) activeSource = AcquireAudioSource(engine::Vector3::zero());
    engine::AudioSource* s = activeSource.Get();
    if (!s) return;
    s->SetClip(activeClip ? activeClip->clip : nullptr);
    // Square-root ramps keep the power of a crossfade even: halfway, both voices have a gain of
    // about 0.707, and the squares add up to 1.
    s->SetVolume(std::sqrt(f) * SteadyLevel());
    s->SetPitch(activePitch * basePitch * rtPitch);
    s->SetLoop(activeLoop);
    s->Play();
    return;
  }
  // Also reached when no fade-in runs: the fraction is then 1, and the steady level is written, so
  // volume changes made during a pause or fade-out reach the source.
  if (engine::AudioSource* s = activeSource.Get()) {
    const float f = FadeInFraction(fadeInTime, fadeInDuration);
    s->SetVolume(std::sqrt(f) * SteadyLevel());
    s->SetPitch(activePitch * basePitch * rtPitch);
  }
}

void Sound2::ReleaseInactive() {
  ReleaseAudioSource(inactiveSource, false);
  if (inactiveClip) OnClipDeactivated(inactiveClip);
  inactiveClip.reset();
}

void Sound2::FadeOut(float duration) {
  if (activeClip) {
    // A clip still waiting for its delay has not started, so it is dropped instead of faded.
    if (fadeQueued) {
      OnClipDeactivated(activeClip);
      fadeQueued = false;
      activeClip.reset();
    } else {
      // There is room for one outgoing voice. A further crossfade cuts the older one to make way
      // for the voice that was active.
      if (inactiveClip) {
        ReleaseInactive();
      } else {
        ReleaseAudioSource(inactiveSource, false);
      }
      inactiveSource = activeSource;
      inactiveClip = activeClip;
      inactivePitch = activePitch;
      inactiveVolume = activeVolume;
      activeSource.Reset();
      activeClip.reset();
      // A crossfade begun mid-ramp starts from where the ramp had got to.
      if (fadeInDuration > 0) inactiveVolume = activeVolume * (fadeInTime / fadeInDuration);
      fadeOutTime = 0;
      fadeOutDuration = duration;
    }
  }
  // A fade begun just above has exactly `duration` left and passes through unchanged. An older one
  // is only ever shortened: 0.5 s into a 2 s fade, a request for 1 s finds 1.5 s left and restarts
  // from sqrt(0.75), about 0.87 of the level.
  if (inactiveClip) {
    if (duration == 0) {
      ReleaseInactive();
      fadeOutDuration = 0;
    } else if (fadeOutDuration - fadeOutTime > duration) {
      // Shorten the running fade: restart it over `duration` from the level it has reached.
      const float g = fadeOutDuration > 0 ? std::clamp(fadeOutTime / fadeOutDuration, 0.0f, 1.0f) : 1.0f;
      inactiveVolume *= std::sqrt(1 - g);
      fadeOutTime = 0;
      fadeOutDuration = duration;
    }
  }
  // Clears the timing of the ramp that was moved aside. A FadeIn made before this call would lose
  // its delay and duration here.
  fadeInTime = 0;
  fadeInDelay = 0;
  fadeInDuration = 0;
}

void Sound2::FadeOutStep(float dt) {
  fadeOutTime += dt;
  engine::AudioSource* s = inactiveSource.Get();
  if (!s) return;
  // A duration of 0 gives 1, which releases the outgoing voice straight away.
  const float g = fadeOutDuration != 0 ? fadeOutTime / fadeOutDuration : 1.0f;
  if (fadeOutDuration != 0 && g < 1) {
    s->SetVolume(std::sqrt(1 - g) * inactiveVolume * baseVolume * rtVolume * std::sqrt(pauseVol) * mute);
    s->SetPitch(inactivePitch * basePitch * rtPitch);
    return;
  }
  fadeOutDuration = 0;
  ReleaseInactive();
}

void Sound2::PauseStep(float dt) {
  if (pauseSpeed == 0) return;
  // Pause runs at -1 per second and Resume at 1/3, so silence is reached in one second and full
  // level is back after three.
  pauseVol = std::clamp(pauseVol + pauseSpeed * dt, 0.0f, 1.0f);
  if (pauseVol <= 0) {
    // Once silent, the outgoing voice is given up for good, while the active one is only paused
    // and keeps its place in the clip.
    ReleaseInactive();
    engine::AudioSource* s = activeSource.Get();
    if (s && s->IsPlaying()) {
      s->Pause();
      isSourcePaused = true;
    }
    pauseSpeed = 0;
  } else if (pauseVol >= 1) {
    pauseSpeed = 0;
  }
}

void Sound2::FrameTick() {
  if (!processUpdate()) return;
  const float dt = FrameTime();
  // Goes first so that both fade steps use this frame's pause level. In the tick where the pause
  // ramp ends they still run, and so write its final level.
  PauseStep(dt);
  FadeInStep(dt);
  FadeOutStep(dt);
}

// Cuts the sound without a stop clip. Unlike Stop it leaves startOnLoad set, so a later load of
// the sample can start it again.
void Sound2::StopSound() { FadeOut(0); }

void Sound2::Pause() { pauseSpeed = -1; }

void Sound2::Resume() {
  pauseSpeed = 1.0f / 3.0f;
  // The source is resumed only if the pause had reached silence; before that it is still running,
  // and the ramp just turns round.
  if (pauseVol == 0 && isSourcePaused) {
    isSourcePaused = false;
    if (engine::AudioSource* s = activeSource.Get()) s->UnPause();
  }
}

// ---------------------------------------------------------------- clips directly

void Sound2::PlaySound(const std::shared_ptr<Clip>& clip, bool loop) { FadeIn(clip, loop, 0, 0); }

void Sound2::CrossfadeSound(const std::shared_ptr<Clip>& clip, bool loop, float /*after*/, float duration) {
  FadeOut(duration);
  FadeIn(clip, loop, 0, duration);
}

void Sound2::CrossfadeSound(const std::shared_ptr<Clip>& clip, bool loop, float /*after*/, float duration,
                            float outDuration, float inDuration) {
  FadeOut(outDuration);
  // The ramp is placed to end `duration` seconds from now: with a duration of 1 and an inDuration
  // of 0.3 the clip waits 0.7 s.
  FadeIn(clip, loop, duration - inDuration, inDuration);
}

namespace {
// Dresses a bare audio clip as a library clip with a sample around it, so that the fade code needs
// no second path. The record becomes the sample's root as well as an entry in its clip list.
std::shared_ptr<SoundLibrary::SerializedClip> Wrap(const std::shared_ptr<SoundLibrary::SerializedSample>& owner,
                                                   std::shared_ptr<engine::AudioClip> clip, float volume, float pitch) {
  auto record = std::make_shared<SoundLibrary::SerializedClip>();
  record->clip = std::move(clip);
  record->vB = volume;
  record->pB = pitch;
  record->isEmbedded = true;
  record->_id = record->clip ? record->clip->Name() : std::string("clip");
  record->sample = owner;
  owner->clips.push_back(record);
  owner->root = record;
  return record;
}
}  // namespace

void Sound2::PlayClip(std::shared_ptr<engine::AudioClip> clip, float volume, float pitch, bool loop) {
  // A private sample of its own; the emitter stops listening to the old one, whose reloads would
  // otherwise restart this clip as a loop.
  Unsubscribe();
  soundSample = std::make_shared<Sample>();
  soundSample->loaded = true;
  PlaySound(Wrap(soundSample, std::move(clip), volume, pitch), loop);
}

void Sound2::CrossfadeClip(std::shared_ptr<engine::AudioClip> clip, float volume, float pitch, bool loop, float after,
                           float duration, float outDuration, float inDuration) {
  Unsubscribe();
  soundSample = std::make_shared<Sample>();
  soundSample->loaded = true;
  CrossfadeSound(Wrap(soundSample, std::move(clip), volume, pitch), loop, after, duration, outDuration, inDuration);
}

// ---------------------------------------------------------------- one-shots

void Sound2::PlayOneShot(float volume, float pitch, float delay) {
  // A zero position stands for the emitter itself; see AcquireAudioSource.
  PlayOneShot(engine::Vector3::zero(), volume, pitch, delay);
}

void Sound2::PlayOneShot(const engine::Vector3& position, float volume, float pitch, float delay) {
  if (!soundSample) return;
  if (auto clip = soundSample->GetClip(nullptr, currentChoice, ChildType::None))
    PlayOneShot(clip, position, volume, pitch, delay);
}

void Sound2::PlayOneShot(const std::shared_ptr<Clip>& clip, const engine::Vector3& position, float volume, float pitch,
                         float delay) {
  if (!clip) return;
  engine::Ref<engine::AudioSource> source(AcquireAudioSource(position));
  engine::AudioSource* s = source.Get();
  if (!s) return;
  s->SetClip(clip->clip);
  // Fixed at the start: the pause level enters linearly, later factor changes do not reach it.
  s->SetVolume(clip->volume() * volume * SampleVolume() * baseVolume * rtVolume * pauseVol * mute);
  s->SetPitch(clip->pitch() * pitch * SamplePitch() * basePitch * rtPitch);
  // A looping source would be stopped at once by the release below instead of being left to
  // finish.
  s->SetLoop(false);
  if (delay == 0)
    s->Play();
  else
    s->PlayDelayed(delay);
  // Given back right after the start: the pool takes a playing source when its clip completes, and
  // the emitter keeps no hold on it.
  ReleaseAudioSource(source, true);
}

// ---------------------------------------------------------------- sources

engine::AudioSource* Sound2::AcquireAudioSource(const engine::Vector3& position) {
  SoundSourcePool* pool = SoundSourcePool::instance.Get();
  if (!pool) return nullptr;
  engine::AudioSource* s = pool->GetAudioSource();
  if (!s) return nullptr;
  engine::Object& o = s->GetObject();
  // Exactly zero means "at the emitter": the source becomes its child and moves with it. At
  // another position it has no parent and stays where the sound was made.
  if (position == engine::Vector3::zero()) {
    o.SetParent(&GetObject(), false);
    o.GetTransform().SetLocalPosition(engine::Vector3::zero());
  } else {
    o.SetParent(nullptr, true);
    o.GetTransform().SetPosition(position);
  }
  s->SetOutputGroup(AudioRouting::GetChannel(channel_));
  ApplyAttenuation(*s);
  // Follows ApplyAttenuation, which puts the distance curve on the same filter, so that the fixed
  // cutoff is written last.
  if (lowPass < engine::kLowPassOpen) SetLowPass(s, lowPass);
  return s;
}

// The caller's reference is emptied on each path, so a voice does not go on controlling a source
// that the pool may hand to another emitter.
void Sound2::ReleaseAudioSource(engine::Ref<engine::AudioSource>& source, bool waitToFinish) {
  engine::AudioSource* s = source.Get();
  if (!s) {
    source.Reset();
    return;
  }
  SoundSourcePool* pool = SoundSourcePool::instance.Get();
  if (s->IsPlaying()) {
    if (waitToFinish && !s->Loop()) {
      if (pool) pool->ReleaseAudioSourceOnComplete(*s);
      source.Reset();
      return;
    }
    s->Stop();
  }
  if (pool) pool->ReleaseAudioSource(*s);
  source.Reset();
}

// ---------------------------------------------------------------- levels

void Sound2::ApplyAttenuation(engine::AudioSource& s) const {
  s.SetMaxDistance(maxDistance);
  s.SetRolloffMode(engine::AudioRolloffMode::Custom);
  s.SetCustomCurve(engine::AudioCurveType::CustomRolloff,
                   CalculateAttenuation::VolumeFalloffFromTo(1, 0, falloffStart, maxDistance, falloffPower));
  s.SetCustomCurve(engine::AudioCurveType::Spread,
                   CalculateAttenuation::VolumeFalloffFromTo(spreadNear * 0.5f, spreadFar * 0.5f, falloffStart,
                                                             maxDistance, falloffPower));
  // With spatialNear 0 the blend is 0 at both ends, so the sound stays flat at any distance;
  // otherwise it becomes fully spatial at maxDistance.
  s.SetCustomCurve(engine::AudioCurveType::SpatialBlend,
                   CalculateAttenuation::VolumeFalloffFromTo(spatialNear, spatialNear == 0 ? 0.0f : 1.0f, falloffStart,
                                                             maxDistance, falloffPower));
  // The curve takes its start as a share of the range: lpStart 10 with maxDistance 50 gives 0.2.
  // maxDistance must therefore not be 0.
  if (auto* filter = s.GetObject().GetComponent<engine::AudioLowPassFilter>())
    filter->SetCustomCutoffCurve(CalculateAttenuation::LowPassFalloff(lpStart / maxDistance, lpPower));
}

void Sound2::ApplyAttenuation() {
  if (auto* s = activeSource.Get()) ApplyAttenuation(*s);
  if (auto* s = inactiveSource.Get()) ApplyAttenuation(*s);
}

void Sound2::ApplyVolume() {
  // While a fade or pause runs, its steps write the levels each tick, and a steady level set here
  // would make the ramp jump.
  if (processUpdate()) return;
  if (auto* s = activeSource.Get()) s->SetVolume(SteadyLevel());
  if (auto* s = inactiveSource.Get()) s->SetVolume(0);
}

void Sound2::ApplyPitch() {
  if (processUpdate()) return;
  if (auto* s = activeSource.Get()) s->SetPitch(activePitch * basePitch * rtPitch);
  if (auto* s = inactiveSource.Get()) s->SetPitch(inactivePitch * basePitch * rtPitch);
}

void Sound2::SetVolume(float v) {
  if (v == rtVolume) return;
  rtVolume = v;
  ApplyVolume();
}

void Sound2::SetPitch(float p) {
  if (p == rtPitch) return;
  rtPitch = p;
  ApplyPitch();
}

void Sound2::SetBaseVolume(float v) {
  if (v == baseVolume) return;
  baseVolume = v;
  ApplyVolume();
}

void Sound2::SetBasePitch(float p) {
  if (p == basePitch) return;
  basePitch = p;
  ApplyPitch();
}

void Sound2::Mute(bool on) {
  mute = on ? 0.0f : 1.0f;
  ApplyVolume();
}

void Sound2::SetLowPass(engine::AudioSource* source, float hz) {
  if (!source) return;
  if (auto* filter = source->GetObject().GetComponent<engine::AudioLowPassFilter>()) filter->SetCutoffFrequency(hz);
}

void Sound2::SetLowPass(float hz) {
  // Remembered as well as applied, so that sources acquired later get the same cutoff.
  lowPass = hz;
  SetLowPass(activeSource.Get(), hz);
  SetLowPass(inactiveSource.Get(), hz);
}

void Sound2::RefreshSampleParameters() {
  if (!soundSample) return;
  if (activeClip) {
    activeVolume = activeClip->volume() * soundSample->volume();
    activePitch = activeClip->pitch() * soundSample->pitch();
  }
  if (inactiveClip) {
    inactiveVolume = inactiveClip->volume() * soundSample->volume();
    inactivePitch = inactiveClip->pitch() * soundSample->pitch();
  }
  // Both calls do nothing during a fade; the next tick then picks up the new values.
  ApplyPitch();
  ApplyVolume();
}
