/*
 * Builds a tree of FAudio submix voices, one per group, and steers their volume and low-pass
 * through named parameters, snapshots and reverb zones. A group's voice sends to its parent's, and
 * the root sends to the mastering voice. SetFloat and snapshot transitions both go through Apply
 * to the group's setters, which reach the voice or its filter effect. A parameter has a default,
 * moved by transitions, and a value, which is heard; an override parts the two. A timed transition
 * advances only while Update is called.
 */
#include "engine/audio/AudioMixer.h"

#include <FAPOBase.h>
#include <FAudio.h>
#include <FAudioFX.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <stdexcept>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMath.h"
#include "engine/audio/FAudioBridge.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The group low-pass: an effect on the group's submix voice, bypassed while open. FAudio's own
// voice filter cannot be switched off once a voice has one and colours the top octaves, so the
// groups run our filter instead.
struct GroupFilter {
  FAPOBase base;  // first: FAudio calls back with this address
  // Written by SetLowPassHz and read for each block in FilterProcess; no other data depends on it,
  // so relaxed ordering is enough.
  std::atomic<float> cutoff{kLowPassOpen};
  float rate = 48000;
  int channels = 2;
  LowPass filter;
};

FAPORegistrationProperties MakeProperties() {
  FAPORegistrationProperties p{};
  p.clsid = {0x6b8e2f31, 0x5a1d, 0x4c7e, {0x9a, 0x3b, 0x21, 0x7f, 0x0c, 0x55, 0x8d, 0x11}};
  const char* name = "GroupLowPass";
  for (int i = 0; name[i]; ++i) p.FriendlyName[i] = static_cast<int16_t>(name[i]);
  p.MajorVersion = 1;
  p.Flags = FAPOBASE_DEFAULT_FLAG;
  p.MinInputBufferCount = p.MaxInputBufferCount = 1;
  p.MinOutputBufferCount = p.MaxOutputBufferCount = 1;
  return p;
}
const FAPORegistrationProperties kFilterProperties = MakeProperties();

// Takes the channel count and rate from the agreed format, since Process is given only buffers and
// frame counts, then lets FAPOBase do its own locking.
uint32_t FilterLock(void* fapo, uint32_t inCount, const FAPOLockForProcessBufferParameters* in, uint32_t outCount,
                    const FAPOLockForProcessBufferParameters* out) {
  auto* f = static_cast<GroupFilter*>(fapo);
  if (inCount > 0 && in[0].pFormat) {
    f->channels = in[0].pFormat->nChannels;
    f->rate = static_cast<float>(in[0].pFormat->nSamplesPerSec);
  }
  return FAPOBase_LockForProcess(&f->base, inCount, in, outCount, out);
}

void FilterProcess(void* fapo, uint32_t, const FAPOProcessBufferParameters* in, uint32_t,
                   FAPOProcessBufferParameters* out, int32_t enabled) {
  auto* f = static_cast<GroupFilter*>(fapo);
  if (!enabled || in[0].BufferFlags == FAPO_BUFFER_SILENT) {
    if (out) out[0].BufferFlags = in[0].BufferFlags;
    return;
  }
  // The cut-off is handed over here because LowPass must be configured on the thread that runs it;
  // an unchanged value returns early.
  f->filter.SetCutoff(f->cutoff.load(std::memory_order_relaxed), f->rate);
  f->filter.Process(static_cast<float*>(in[0].pBuffer), static_cast<int>(in[0].ValidFrameCount), f->channels);
}

void FilterDestroy(void* fapo) { delete static_cast<GroupFilter*>(fapo); }

// Returns a filter with one reference, owned by the caller. When the count reaches zero FAPOBase
// calls Destructor, which must delete the whole GroupFilter and not just its base.
GroupFilter* NewFilter() {
  auto* f = new GroupFilter();
  CreateFAPOBase(&f->base, &kFilterProperties, nullptr, 0, 0);
  f->base.base.LockForProcess = &FilterLock;
  f->base.base.Process = &FilterProcess;
  f->base.Destructor = &FilterDestroy;
  return f;
}

// FAudio's reverb behind a thin effect of our own that hands it new settings on the audio
// thread, just before it processes. (Setting them through the voice leaves a copy that FAudio
// never frees.)
struct ReverbEffect {
  FAPO vtable;  // first: FAudio calls back with this address
  FAPO* inner = nullptr;
  std::atomic<int32_t> refs{1};
  std::mutex mutex;
  bool pending = false;
  FAudioFXReverbParameters params{};

  // The cast holds only while vtable stays the first member, as FAudio passes that member's
  // address to the entry points.
  static ReverbEffect* Of(void* f) { return static_cast<ReverbEffect*>(f); }
  static int32_t AddRef(void* f) { return ++Of(f)->refs; }
  static int32_t Release(void* f) {
    int32_t n = --Of(f)->refs;
    if (n == 0) {
      Of(f)->inner->Release(Of(f)->inner);
      delete Of(f);
    }
    return n;
  }
  static uint32_t GetRegistrationProperties(void* f, FAPORegistrationProperties** p) {
    return Of(f)->inner->GetRegistrationProperties(Of(f)->inner, p);
  }
  static uint32_t IsInputFormatSupported(void* f, const FAudioWaveFormatEx* o, const FAudioWaveFormatEx* r,
                                         FAudioWaveFormatEx** s) {
    return Of(f)->inner->IsInputFormatSupported(Of(f)->inner, o, r, s);
  }
  static uint32_t IsOutputFormatSupported(void* f, const FAudioWaveFormatEx* i, const FAudioWaveFormatEx* r,
                                          FAudioWaveFormatEx** s) {
    return Of(f)->inner->IsOutputFormatSupported(Of(f)->inner, i, r, s);
  }
  static uint32_t Initialize(void* f, const void* d, uint32_t n) { return Of(f)->inner->Initialize(Of(f)->inner, d, n); }
  static void Reset(void* f) { Of(f)->inner->Reset(Of(f)->inner); }
  static uint32_t LockForProcess(void* f, uint32_t ic, const FAPOLockForProcessBufferParameters* ip, uint32_t oc,
                                 const FAPOLockForProcessBufferParameters* op) {
    return Of(f)->inner->LockForProcess(Of(f)->inner, ic, ip, oc, op);
  }
  static void UnlockForProcess(void* f) { Of(f)->inner->UnlockForProcess(Of(f)->inner); }
  static void Process(void* f, uint32_t ic, const FAPOProcessBufferParameters* ip, uint32_t oc,
                      FAPOProcessBufferParameters* op, int32_t enabled) {
    ReverbEffect* self = Of(f);
    {
      std::unique_lock lock(self->mutex, std::try_to_lock);  // never wait on the audio thread
      // If Set holds the mutex, this block runs with the old settings and pending stays true, so a
      // later block picks up the new ones.
      if (lock && self->pending) {
        self->inner->SetParameters(self->inner, &self->params, sizeof(self->params));
        self->pending = false;
      }
    }
    self->inner->Process(self->inner, ic, ip, oc, op, enabled);
  }
  static uint32_t CalcInputFrames(void* f, uint32_t n) { return Of(f)->inner->CalcInputFrames(Of(f)->inner, n); }
  static uint32_t CalcOutputFrames(void* f, uint32_t n) { return Of(f)->inner->CalcOutputFrames(Of(f)->inner, n); }
  static void SetParameters(void* f, const void* p, uint32_t n) { Of(f)->inner->SetParameters(Of(f)->inner, p, n); }
  static void GetParameters(void* f, void* p, uint32_t n) { Of(f)->inner->GetParameters(Of(f)->inner, p, n); }

  // Returns null when FAudio cannot make its reverb; otherwise the count starts at 1, a reference
  // the caller must release.
  static ReverbEffect* Create() {
    FAPO* inner = nullptr;
    if (FAudioCreateReverb(&inner, 0) != 0) return nullptr;
    auto* e = new ReverbEffect();
    e->inner = inner;
    e->vtable = FAPO{&AddRef, &Release, &GetRegistrationProperties, &IsInputFormatSupported,
                     &IsOutputFormatSupported, &Initialize, &Reset, &LockForProcess, &UnlockForProcess,
                     &Process, &CalcInputFrames, &CalcOutputFrames, &SetParameters, &GetParameters};
    return e;
  }
  // Several calls before the next block leave only the last settings.
  void Set(const FAudioFXReverbParameters& p) {
    std::lock_guard lock(mutex);
    params = p;
    pending = true;
  }
};

// FAudio runs submix voices from the lowest stage up, so a group's stage is this minus its depth,
// and children are mixed before the parent that sums them. In the default layout Master runs at
// 1000, FX at 999, Character at 998 and Grab at 997; the reverb's stage 0 precedes them all.
constexpr uint32_t kTopStage = 1000;

}  // namespace

AudioMixerGroup::AudioMixerGroup() : impl_(std::make_unique<detail::MixerGroupImpl>()) {}
AudioMixerGroup::~AudioMixerGroup() = default;

// -6 dB becomes a gain of about 0.5, while -80 dB or lower becomes exactly 0.
void AudioMixerGroup::SetVolumeDb(float db) {
  volumeDb_ = db;
  if (impl_->voice) FAudioVoice_SetVolume(impl_->voice, DbToGain(db), FAUDIO_COMMIT_NOW);
}

void AudioMixerGroup::SetLowPassHz(float hz) {
  lowPassHz_ = hz;
  if (impl_->filter) static_cast<GroupFilter*>(impl_->filter)->cutoff.store(hz, std::memory_order_relaxed);
}

AudioMixer::AudioMixer(AudioEngine& engine) : engine_(engine), impl_(std::make_unique<detail::MixerImpl>()) {
  // Must come first: the reverb below sends to Master's voice, and AddGroup hangs later groups
  // without a parent under the first one.
  AddGroup("Master");
  // The reverb send: processed before every group, so any group may take its return.
  if (ReverbEffect* reverb = engine_.MixesReverb() ? ReverbEffect::Create() : nullptr) {
    FAudioEffectDescriptor effect{&reverb->vtable, 1, 2};
    FAudioEffectChain chain{1, &effect};
    FAudioSendDescriptor send{0, Master().Impl().voice};
    FAudioVoiceSends sends{1, &send};
    if (FAudio_CreateSubmixVoice(engine_.Impl().audio, &impl_->reverbVoice, 2,
                                 static_cast<uint32_t>(engine_.SampleRate()), 0, 0, &sends, &chain) != 0)
      impl_->reverbVoice = nullptr;
    else
      impl_->reverbEffect = reverb;
    reverb->vtable.Release(reverb);  // the voice holds its own reference
  }
  if (!impl_->reverbVoice && engine_.MixesReverb()) Log::Warning("[Audio] no reverb");
  // With no zones the gain is 0, so the return starts silent instead of at a voice's default
  // volume of 1.
  SetReverbZones({});
}

AudioMixer::~AudioMixer() { Destroy(); }

// Senders go before their targets, because FAudio will not destroy a voice that another still
// sends to: first the reverb, then the groups backwards, as a child is made after its parent. A
// second call finds a null pointer and an empty list and does nothing.
void AudioMixer::Destroy() {
  if (impl_->reverbVoice) FAudioVoice_DestroyVoice(impl_->reverbVoice);
  impl_->reverbVoice = nullptr;
  impl_->reverbEffect = nullptr;
  for (auto it = groups_.rbegin(); it != groups_.rend(); ++it)
    if ((*it)->impl_->voice) FAudioVoice_DestroyVoice((*it)->impl_->voice);
  groups_.clear();
}

// Throws on a name already taken or when FAudio makes no voice. The group joins the lists only
// once its voice exists, so a failed call leaves the tree as it was. groups_ owns the group; the
// parent's children_ holds a plain pointer.
AudioMixerGroup& AudioMixer::AddGroup(std::string_view name, AudioMixerGroup* parent) {
  if (FindGroup(name)) throw std::invalid_argument("mixer group exists");
  if (!parent && !groups_.empty()) parent = groups_.front().get();
  auto g = std::make_unique<AudioMixerGroup>();
  g->mixer_ = this;
  g->name_ = name;
  g->parent_ = parent;
  g->depth_ = parent ? parent->depth_ + 1 : 0;
  auto* filter = NewFilter();
  FAudioEffectDescriptor effect{&filter->base.base, 1, 2};
  FAudioEffectChain chain{1, &effect};
  FAudioSendDescriptor send{0, parent ? static_cast<FAudioVoice*>(parent->impl_->voice)
                                      : static_cast<FAudioVoice*>(engine_.Impl().master)};
  FAudioVoiceSends sends{1, &send};
  FAudioSubmixVoice* voice = nullptr;
  if (FAudio_CreateSubmixVoice(engine_.Impl().audio, &voice, 2, static_cast<uint32_t>(engine_.SampleRate()), 0,
                               kTopStage - static_cast<uint32_t>(g->depth_), &sends, &chain) != 0) {
    filter->base.base.Release(filter);
    throw std::runtime_error("mixer group failed");
  }
  g->impl_->voice = voice;
  g->impl_->filter = filter;
  filter->base.base.Release(filter);  // the voice holds its own reference
  if (parent) parent->children_.push_back(g.get());
  groups_.push_back(std::move(g));
  return *groups_.back();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
  for (const auto& g : groups_)
    if (g->name_ == name) return g.get();
  return nullptr;
}

// The group's present level becomes both value and default. Exposing a name again replaces its
// whole entry.
void AudioMixer::Expose(std::string_view parameter, AudioMixerGroup& group, Target target) {
  float v = target == Target::Volume ? group.VolumeDb() : group.LowPassHz();
  params_[std::string(parameter)] = Parameter{&group, target, v, v};
  // emplace adds the level only where a snapshot lacks it, so values already stored there stay.
  for (auto& s : snapshots_) s->values.emplace(std::string(parameter), v);
}

void AudioMixer::Apply(Parameter& p) {
  if (p.target == Target::Volume)
    p.group->SetVolumeDb(p.value);
  else
    p.group->SetLowPassHz(p.value);
}

// Applies at once and marks the parameter overridden: transitions go on moving its default but
// leave the heard value alone until ClearFloat.
bool AudioMixer::SetFloat(std::string_view parameter, float value) {
  auto it = params_.find(parameter);
  if (it == params_.end()) return false;
  it->second.value = value;
  it->second.overridden = true;
  Apply(it->second);
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
  auto it = params_.find(parameter);
  if (it == params_.end()) return false;
  value = it->second.value;
  return true;
}

// Jumps without a fade to the default, which may have moved if a transition ran during the
// override.
bool AudioMixer::ClearFloat(std::string_view parameter) {
  auto it = params_.find(parameter);
  if (it == params_.end()) return false;
  it->second.overridden = false;
  it->second.value = it->second.defaultValue;
  Apply(it->second);
  return true;
}

std::vector<std::string> AudioMixer::Parameters() const {
  std::vector<std::string> out;
  for (const auto& [name, p] : params_) out.push_back(name);
  return out;
}

AudioMixerSnapshot& AudioMixer::AddSnapshot(std::string_view name) {
  auto s = std::make_unique<AudioMixerSnapshot>();
  s->name = name;
  // Defaults are copied, not overridden values; during a transition they are the levels reached so
  // far.
  for (const auto& [n, p] : params_) s->values[n] = p.defaultValue;
  snapshots_.push_back(std::move(s));
  return *snapshots_.back();
}

AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view name) {
  for (auto& s : snapshots_)
    if (s->name == name) return s.get();
  return nullptr;
}

// Each target is a weighted mean of stored values, taken in dB or Hz and not in gain: weights 1
// and 3 on -20 dB and 0 dB give (1 × -20 + 3 × 0) / 4 = -5 dB. A snapshot without the parameter
// counts with its current default, and negative weights count as 0.
void AudioMixer::TransitionToSnapshots(std::span<AudioMixerSnapshot* const> snapshots, std::span<const float> weights,
                                       float seconds) {
  if (snapshots.size() != weights.size()) throw std::invalid_argument("snapshot weights");
  double total = 0;
  for (float w : weights) total += std::max(w, 0.0f);
  if (total <= 0) return;
  for (auto& [name, p] : params_) {
    double sum = 0;
    for (size_t i = 0; i < snapshots.size(); ++i) {
      float w = std::max(weights[i], 0.0f);
      if (w == 0 || !snapshots[i]) continue;
      auto it = snapshots[i]->values.find(name);
      sum += w * (it != snapshots[i]->values.end() ? it->second : p.defaultValue);
    }
    // Starting from the current default lets a new transition take over from an unfinished one
    // without a jump.
    p.from = p.defaultValue;
    p.to = static_cast<float>(sum / total);
  }
  transitionTime_ = 0;
  transitionLength_ = std::max(seconds, 0.0f);
  transitioning_ = true;
  // A length of 0 completes within this call; a longer one stands at its starting values until
  // time passes.
  Update(0);
}

void AudioMixer::TransitionToSnapshot(AudioMixerSnapshot& snapshot, float seconds) {
  AudioMixerSnapshot* list[1] = {&snapshot};
  float w[1] = {1};
  TransitionToSnapshots(list, w, seconds);
}

void AudioMixer::Update(float dt) {
  if (!transitioning_) return;
  transitionTime_ += std::max(dt, 0.0f);
  // The fade is linear: 0.5 s into a 2 s transition from -20 dB to 0 dB, f is 0.25 and the default
  // -15 dB.
  float f = transitionLength_ <= 0 ? 1.0f : std::min(transitionTime_ / transitionLength_, 1.0f);
  for (auto& [name, p] : params_) {
    p.defaultValue = f >= 1 ? p.to : p.from + (p.to - p.from) * f;
    if (!p.overridden) {
      p.value = p.defaultValue;
      Apply(p);
    }
  }
  if (f >= 1) transitioning_ = false;
}

// Replaces the whole send list, so the return no longer goes straight to Master unless that is the
// group given.
void AudioMixer::SetReverbReturn(AudioMixerGroup& group) {
  if (!impl_->reverbVoice) return;
  FAudioSendDescriptor send{0, group.Impl().voice};
  FAudioVoiceSends sends{1, &send};
  FAudioVoice_SetOutputVoices(impl_->reverbVoice, &sends);
}

// Settings are averaged by share of the total weight, while loudness is scaled down only when the
// weights sum to more than 1. One 0 dB zone at weight 0.5 gives its full settings at gain 0.5,
// about -6 dB; two at weight 1 give the mean of their settings at gain 1.
void AudioMixer::SetReverbZones(std::span<const WeightedReverb> zones) {
  double total = 0;
  for (const auto& z : zones) total += std::max(z.weight, 0.0f);
  double scale = total > 1 ? 1.0 / total : 1.0;
  ReverbSettings blend;
  double gain = 0;
  if (total > 0) {
    blend = ReverbSettings{0, 0, 0, 0, 0};
    for (const auto& z : zones) {
      double w = std::max(z.weight, 0.0f);
      gain += w * scale * DbToGain(z.settings.levelDb, -120.0f);
      double a = w / total;
      blend.delay += static_cast<float>(a * z.settings.delay);
      blend.diffusion += static_cast<float>(a * z.settings.diffusion);
      blend.lowPass += static_cast<float>(a * z.settings.lowPass);
      blend.highPass += static_cast<float>(a * z.settings.highPass);
    }
    blend.levelDb = GainToDb(static_cast<float>(gain));
  }
  reverb_ = blend;
  reverbWeight_ = static_cast<float>(std::min(total, 1.0));
  if (!impl_->reverbVoice) return;
  FAudioFXReverbParameters p{};
  // Fully wet, because the dry sound reaches the mix through the sources' own outputs.
  p.WetDryMix = 100;
  p.ReflectionsDelay = 5;
  p.ReverbDelay = 5;
  p.RearDelay = 5;
  p.PositionLeft = p.PositionRight = 6;
  p.PositionMatrixLeft = p.PositionMatrixRight = 27;
  // Maps 0 to 1 onto steps 0 to 15; 0.5 gives 7.5, rounded to 8.
  auto diffusion = static_cast<uint8_t>(std::lround(std::clamp(blend.diffusion, 0.0f, 1.0f) * 15));
  p.EarlyDiffusion = p.LateDiffusion = diffusion;
  p.LowEQGain = blend.highPass > 100 ? 0 : 8;  // 8 is flat; 0 cuts the lows by 8 dB
  // The index counts steps of 50 Hz up from 50 Hz: 275 Hz gives 4.5, cut to 4, and 500 Hz or more
  // gives 9.
  p.LowEQCutoff = static_cast<uint8_t>(std::clamp((blend.highPass - 50.0f) / 50.0f, 0.0f, 9.0f));
  p.HighEQGain = 8;
  p.HighEQCutoff = 4;
  p.RoomFilterFreq = std::clamp(blend.lowPass, 20.0f, 20000.0f);
  p.RoomFilterMain = 0;
  p.RoomFilterHF = blend.lowPass >= 20000 ? 0.0f : -12.0f;
  p.ReflectionsGain = 0;
  p.ReverbGain = 0;
  p.DecayTime = std::clamp(blend.delay, 0.1f, 20.0f);
  p.Density = 100;
  p.RoomSize = 100;
  static_cast<ReverbEffect*>(impl_->reverbEffect)->Set(p);
  // The voice's volume alone carries the zones' loudness, which is why the reverb's own gains stay
  // at 0.
  FAudioVoice_SetVolume(impl_->reverbVoice, static_cast<float>(gain), FAUDIO_COMMIT_NOW);
}

// Parents are added before their children, since add needs the parent's group. A name already
// present is reused where it hangs, with the parent argument ignored, and its volume parameter is
// exposed afresh.
void AudioMixer::BuildDefaultLayout() {
  AudioMixerGroup& master = Master();
  Expose("MasterVolume", master);
  auto add = [&](const char* name, AudioMixerGroup& parent) -> AudioMixerGroup& {
    AudioMixerGroup& g = FindGroup(name) ? *FindGroup(name) : AddGroup(name, &parent);
    Expose(std::string(name) + "Volume", g);
    return g;
  };
  add("Music", master);
  add("Voice", master);
  AudioMixerGroup& reverb = add("Reverb", master);
  AudioMixerGroup& fx = add("FX", master);
  add("Effects", fx);
  add("Physics", fx);
  add("Ambience", fx);
  add("AmbienceFx", fx);
  AudioMixerGroup& character = add("Character", fx);
  add("Grab", character);
  add("Body", character);
  add("Footsteps", character);
  // From here on the ReverbVolume parameter scales the return.
  SetReverbReturn(reverb);
}

}  // namespace engine
