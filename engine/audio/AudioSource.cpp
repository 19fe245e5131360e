/*
 * Turns a source's settings into playing voices and, for each voice, a two-output gain matrix, a
 * mixer group, a reverb send and a low-pass cut-off. Play, PlayDelayed and PlayScheduled reduce to
 * a start frame on the mixer's clock and meet in StartAt, which gets the voice from EnsureVoice,
 * passes it through Route and only then plays it. UpdateOutput repeats Route for the main voice
 * and the one-shots, so volume, mute and distance changes reach them there, while the pitch and
 * loop setters push their values at once.
 */
#include "engine/audio/AudioSource.h"

#include <F3DAudio.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The list is built on first use, inside the first source's constructor, so it exists for sources
// made during static initialisation and outlives them at exit.
std::vector<AudioSource*>& Registry() {
  static std::vector<AudioSource*> all;
  return all;
}

F3DAUDIO_VECTOR ToF3D(const Vector3& v) { return {v.x, v.y, v.z}; }

// F3DAudio is initialised once, on the first call. The stereo layout given here has to agree with
// DstChannelCount in Route.
const F3DAUDIO_HANDLE& Positioner() {
  static F3DAUDIO_HANDLE handle;
  static bool ready = [] {
    F3DAudioInitialize(SPEAKER_STEREO, 343.5f, handle);
    return true;
  }();
  (void)ready;
  return handle;
}

// The roll-off as F3DAudio's piecewise-linear distance curve over [0, 1] of the maximum
// distance: every key of a custom curve (exact for curves with linear tangents) plus an even
// grid for the rest.
std::vector<F3DAUDIO_DISTANCE_CURVE_POINT> RolloffPoints(const AudioSource& s) {
  std::vector<float> ts;
  constexpr int kGrid = 64;
  // The grid supplies the end points 0 and 1 that F3DAudio expects of a distance curve, which is
  // why the keys added below are limited to those strictly between.
  for (int i = 0; i <= kGrid; ++i) ts.push_back(static_cast<float>(i) / kGrid);
  if (s.RolloffMode() == AudioRolloffMode::Custom && s.GetCustomCurve(AudioCurveType::CustomRolloff))
    for (const Keyframe& k : s.GetCustomCurve(AudioCurveType::CustomRolloff)->Keys())
      if (k.time > 0 && k.time < 1) ts.push_back(k.time);
  std::sort(ts.begin(), ts.end());
  // Keys that fall on a grid point would give two points at one distance; sorting first puts them
  // side by side, where unique can drop them.
  ts.erase(std::unique(ts.begin(), ts.end(), [](float a, float b) { return std::fabs(a - b) < 1e-6f; }), ts.end());
  std::vector<F3DAUDIO_DISTANCE_CURVE_POINT> pts;
  for (float t : ts) pts.push_back({t, s.RolloffGainAt(t * s.MaxDistance())});
  return pts;
}

}  // namespace

AudioSource::AudioSource() { Registry().push_back(this); }

AudioSource::~AudioSource() {
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<AudioSource*>& AudioSource::All() { return Registry(); }

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == clip_) return;
  clip_ = std::move(clip);
  voice_.reset();
}

AudioVoice* AudioSource::EnsureVoice() {
  if (!AudioEngine::HasInstance()) return nullptr;
  // A voice is made on first need and again once the old one is no longer alive. A new voice knows
  // nothing of the source, so loop, pitch and callback are handed over here.
  if (!voice_ || !voice_->Alive()) {
    oneShots_.clear();
    voice_ = AudioEngine::Instance().CreateVoice(clip_);
    voice_->SetLoop(loop_);
    voice_->SetPitch(pitch_);
    voice_->SetCallback(callback_);
  }
  return voice_.get();
}

ListenerPose AudioSource::CurrentListener() const {
  if (AudioListener* l = AudioListener::Instance()) return {l->Position(), l->Rotation()};
  return {};
}

void AudioSource::StartAt(int64_t frame) {
  if (!clip_ && !callback_) return;
  AudioVoice* v = EnsureVoice();
  if (!v) return;
  // Stopping a running or paused voice rewinds it, so the source starts over. An idle voice is
  // left alone and keeps a position set through SetTime.
  if (v->IsPlaying() || v->IsPaused()) v->Stop();
  // Routing comes before Play so that the first block already has the right gains and group
  // instead of waiting for the next UpdateOutput.
  Route(*v, CurrentListener(), 1.0f);
  v->Play(frame);
}

void AudioSource::Play() {
  if (AudioEngine::HasInstance()) StartAt(AudioEngine::Instance().FramesMixed());
}

void AudioSource::PlayDelayed(float seconds) {
  if (!AudioEngine::HasInstance()) return;
  AudioEngine& e = AudioEngine::Instance();
  // The delay counts from the frames mixed so far: 0.5 s at 48000 Hz starts 24000 frames from now.
  // Negative delays count as 0.
  StartAt(e.FramesMixed() + static_cast<int64_t>(std::llround(std::max(seconds, 0.0f) * e.SampleRate())));
}

void AudioSource::PlayScheduled(double dspTime) {
  if (!AudioEngine::HasInstance()) return;
  // Here the time is absolute on the mixer's clock: 2 s at 48000 Hz is frame 96000, however much
  // has been mixed already.
  StartAt(static_cast<int64_t>(std::llround(std::max(dspTime, 0.0) * AudioEngine::Instance().SampleRate())));
}

void AudioSource::Stop() {
  if (voice_) voice_->Stop();
  oneShots_.clear();
}

void AudioSource::Pause() {
  if (voice_) voice_->Pause();
  for (auto& o : oneShots_) o.voice->Pause();
}

void AudioSource::UnPause() {
  if (voice_) voice_->Unpause();
  for (auto& o : oneShots_) o.voice->Unpause();
}

bool AudioSource::IsPlaying() const { return voice_ && voice_->IsPlaying(); }
bool AudioSource::IsPaused() const { return voice_ && voice_->IsPaused(); }

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale, float pitch) {
  if (!clip || !AudioEngine::HasInstance()) return;
  AudioEngine& e = AudioEngine::Instance();
  // The shot keeps its own volume scale and pitch because UpdateOutput and SetPitch combine them
  // again with the source's current values. With source pitch 2 and shot pitch 0.5 the voice runs
  // at 1.
  OneShot shot{e.CreateVoice(std::move(clip)), std::max(volumeScale, 0.0f), pitch};
  shot.voice->SetPitch(pitch_ * pitch);
  Route(*shot.voice, CurrentListener(), shot.volumeScale);
  shot.voice->Play(e.FramesMixed());
  oneShots_.push_back(std::move(shot));
}

int AudioSource::ActiveOneShots() const {
  return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(),
                                        [](const OneShot& o) { return o.voice->IsPlaying() || o.voice->IsPaused(); }));
}

void AudioSource::CollectOneShots() {
  oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                 [](const OneShot& o) { return !o.voice->IsPlaying() && !o.voice->IsPaused(); }),
                  oneShots_.end());
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (voice_) voice_->SetLoop(loop);
}

float AudioSource::Time() const {
  // The division is done in double because a float cannot hold every frame count above 16777216,
  // about six minutes at 48000 Hz.
  if (clip_) return static_cast<float>(static_cast<double>(TimeSamples()) / clip_->Frequency());
  if (voice_) return static_cast<float>(static_cast<double>(TimeSamples()) / voice_->Frequency());
  return 0;
}

void AudioSource::SetTime(float seconds) {
  if (clip_) SetTimeSamples(static_cast<int64_t>(std::llround(std::max(seconds, 0.0f) * clip_->Frequency())));
}

int64_t AudioSource::TimeSamples() const { return voice_ ? voice_->Position() : 0; }

void AudioSource::SetTimeSamples(int64_t frames) {
  // EnsureVoice creates the voice if there is none yet, so a position can be set before the first
  // Play.
  if (AudioVoice* v = EnsureVoice()) v->SetPosition(frames);
}

void AudioSource::SetPitch(float p) {
  pitch_ = p;
  if (voice_) voice_->SetPitch(p);
  for (auto& o : oneShots_) o.voice->SetPitch(p * o.pitch);
}

void AudioSource::SetCustomCurve(AudioCurveType type, std::optional<Curve> curve) {
  curves_[static_cast<size_t>(type)] = std::move(curve);
}

const std::optional<Curve>& AudioSource::GetCustomCurve(AudioCurveType type) const {
  return curves_[static_cast<size_t>(type)];
}

void AudioSource::SetSampleCallback(SampleCallback callback) {
  // An empty callback is stored as null, which is what StartAt tests to refuse a source with
  // neither clip nor callback.
  callback_ = callback ? std::make_shared<SampleCallback>(std::move(callback)) : nullptr;
  if (voice_) voice_->SetCallback(callback_);
}

float AudioSource::RolloffGainAt(float distance) const {
  float maxD = maxDistance_;
  switch (rolloff_) {
    case AudioRolloffMode::Custom: {
      const auto& c = curves_[static_cast<size_t>(AudioCurveType::CustomRolloff)];
      if (!c || c->Keys().empty()) return 1.0f;
      return std::max(0.0f, c->Evaluate(std::clamp(distance / maxD, 0.0f, 1.0f)));
    }
    case AudioRolloffMode::Linear: {
      // With no room between the two distances the ramp would divide by zero or run backwards, so
      // it becomes a step at the maximum distance. Otherwise, with minimum 10 and maximum 110, a
      // distance of 60 gives 1 - 50/100 = 0.5.
      if (maxD <= minDistance_) return distance < maxD ? 1.0f : 0.0f;
      return 1.0f - std::clamp((distance - minDistance_) / (maxD - minDistance_), 0.0f, 1.0f);
    }
    case AudioRolloffMode::Logarithmic:
    default: {
      // Gain is minimum over distance: with minimum 1 and maximum 500, distance 4 gives 0.25, and
      // beyond 500 it stays at 0.002 instead of reaching zero. The test for d <= 0 avoids 0/0 when
      // both minimum and distance are 0.
      float d = std::clamp(distance, minDistance_, std::max(maxD, minDistance_));
      return d <= 0 ? 1.0f : std::min(1.0f, minDistance_ / d);
    }
  }
}

void AudioSource::SetOutputGroup(AudioMixerGroup* group) {
  group_ = group;
  groupName_.clear();
}

void AudioSource::SetOutputGroupName(std::string name) {
  group_ = nullptr;
  groupName_ = std::move(name);
}

std::string AudioSource::OutputGroupName() const { return group_ ? group_->Name() : groupName_; }

void AudioSource::Route(AudioVoice& v, const ListenerPose& listener, float scale) {
  // A group set by name is resolved on the first routing and then cached in group_. If the lookup
  // fails the name is cleared, so the warning is logged once and not every frame.
  if (!group_ && !groupName_.empty() && AudioEngine::HasInstance()) {
    group_ = AudioEngine::Instance().Mixer().FindGroup(groupName_);
    if (!group_) {
      Log::Warning("[Audio] no mixer group " + groupName_ + ", playing into the master", GetObject().Name());
      groupName_.clear();
    }
  }
  const int ch = v.Channels();
  const Vector3 pos = GetTransform().Position();
  const float distance = Vector3::Distance(pos, listener.position);
  const float fraction = std::clamp(distance / maxDistance_, 0.0f, 1.0f);
  const auto& blendCurve = curves_[static_cast<size_t>(AudioCurveType::SpatialBlend)];
  const auto& spreadCurve = curves_[static_cast<size_t>(AudioCurveType::Spread)];
  const float blend = blendCurve && !blendCurve->Keys().empty() ? std::clamp(blendCurve->Evaluate(fraction), 0.0f, 1.0f)
                                                                : spatialBlend_;
  const float spread = spreadCurve && !spreadCurve->Keys().empty()
                           ? std::clamp(spreadCurve->Evaluate(fraction), 0.0f, 1.0f)
                           : spread_ / 360.0f;
  // Row per output channel, column per voice channel (FAudio's layout).
  float m2d[16] = {}, m3d[16] = {}, out[16] = {};
  if (ch == 1) {
    m2d[0] = m2d[1] = 1.0f;
  } else {
    // Even channels go to the left output and odd ones to the right. For stereo this sets entries
    // 0 and 3, the identity matrix.
    for (int c = 0; c < ch; ++c) m2d[(c % 2) * ch + c] = 1.0f;
  }
  if (blend > 0) {
    auto points = RolloffPoints(*this);
    // The curve only points into `points`, which therefore has to live until F3DAudioCalculate
    // returns.
    F3DAUDIO_DISTANCE_CURVE curve{points.data(), static_cast<uint32_t>(points.size())};
    float azimuths[8] = {};
    for (int c = 0; c < ch; ++c) azimuths[c] = ch == 2 ? (c == 0 ? 3.0f * F3DAUDIO_PI / 2 : F3DAUDIO_PI / 2) : 0.0f;
    F3DAUDIO_EMITTER emitter{};
    emitter.OrientFront = {0, 0, 1};
    emitter.OrientTop = {0, 1, 0};
    emitter.Position = ToF3D(pos);
    emitter.ChannelCount = static_cast<uint32_t>(ch);
    emitter.ChannelRadius = 0;
    emitter.pChannelAzimuths = ch > 1 ? azimuths : nullptr;
    emitter.pVolumeCurve = &curve;
    // Scales the curve's 0..1 distances back to world units, matching the t * MaxDistance() used
    // in RolloffPoints.
    emitter.CurveDistanceScaler = maxDistance_;
    emitter.DopplerScaler = 1;
    F3DAUDIO_LISTENER ear{};
    ear.OrientFront = ToF3D(listener.rotation * Vector3::forward());
    ear.OrientTop = ToF3D(listener.rotation * Vector3::up());
    ear.Position = ToF3D(listener.position);
    F3DAUDIO_DSP_SETTINGS dsp{};
    dsp.pMatrixCoefficients = m3d;
    dsp.SrcChannelCount = static_cast<uint32_t>(ch);
    dsp.DstChannelCount = 2;
    F3DAudioCalculate(Positioner(), &ear, &emitter, F3DAUDIO_CALCULATE_MATRIX, &dsp);
    if (spread > 0) {
      // Widen toward an even image of the same power per voice channel.
      for (int c = 0; c < ch; ++c) {
        // A mono voice panned hard right has gains 0 and 1, so power is 1 and the even gain 0.707.
        // A spread of 0.5 then gives about 0.354 and 0.854, and a spread of 1 gives 0.707 on both
        // sides.
        float power = m3d[c] * m3d[c] + m3d[ch + c] * m3d[ch + c];
        float even = std::sqrt(power / 2.0f);
        for (int o = 0; o < 2; ++o) m3d[o * ch + c] = (1 - spread) * m3d[o * ch + c] + spread * even;
      }
    }
  }
  const float gain = mute_ ? 0.0f : volume_ * scale;
  // Distance affects only the 3D part. With gain 0.5, blend 0.25, a 2D entry of 1 and a 3D entry
  // of 0.2, the result is 0.5 * (0.75 + 0.05) = 0.4.
  for (int i = 0; i < 2 * ch; ++i) out[i] = gain * ((1 - blend) * m2d[i] + blend * m3d[i]);
  v.SetOutput(group_, std::span<const float>(out, static_cast<size_t>(2 * ch)), reverbMix_);
  float cutoff = kLowPassOpen;
  if (auto* filter = GetObject().GetComponent<AudioLowPassFilter>()) cutoff = filter->CutoffAt(fraction);
  v.SetLowPass(cutoff);
}

void AudioSource::UpdateOutput(const ListenerPose& listener) {
  if (voice_) Route(*voice_, listener, 1.0f);
  for (auto& o : oneShots_) Route(*o.voice, listener, o.volumeScale);
}

void AudioSource::OnFirstFrame() {
  awake_ = true;
  if (playOnAwake_) Play();
}

void AudioSource::OnActivated() {
  // An activation before the first frame does nothing here, since OnFirstFrame starts the source
  // itself; later activations start it again.
  if (awake_ && playOnAwake_) Play();
}

void AudioSource::OnDeactivated() {
  Stop();
}

}  // namespace engine
