#pragma once
// The mixer: a tree of groups (FAudio submix voices) under "Master", each with a volume in
// decibels and a low-pass cut-off, float parameters exposed by name that drive those settings,
// snapshots of parameter values with weighted blends, and the reverb return (FAudio's reverb on
// a send) whose settings blend the reverb zones by their weights. Main thread only; the groups'
// FAudio voices carry the values to the audio thread.
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioEngine;
class AudioMixer;

namespace detail {
struct MixerGroupImpl;
struct MixerImpl;
}  // namespace detail

class AudioMixerGroup {
 public:
  AudioMixerGroup();
  ~AudioMixerGroup();
  AudioMixerGroup(const AudioMixerGroup&) = delete;
  AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

  const std::string& Name() const { return name_; }
  AudioMixerGroup* Parent() const { return parent_; }
  const std::vector<AudioMixerGroup*>& Children() const { return children_; }
  float VolumeDb() const { return volumeDb_; }
  void SetVolumeDb(float db);
  float LowPassHz() const { return lowPassHz_; }
  void SetLowPassHz(float hz);
  /// FAudio-side state, for the audio layer's own classes only.
  detail::MixerGroupImpl& Impl() const { return *impl_; }

 private:
  friend class AudioMixer;
  AudioMixer* mixer_ = nullptr;
  std::string name_;
  AudioMixerGroup* parent_ = nullptr;
  std::vector<AudioMixerGroup*> children_;
  int depth_ = 0;
  float volumeDb_ = 0;
  float lowPassHz_ = 22000;
  std::unique_ptr<detail::MixerGroupImpl> impl_;  // its submix voice and low-pass effect
};

/// Values of exposed parameters; a parameter the snapshot does not name keeps its default.
struct AudioMixerSnapshot {
  std::string name;
  std::map<std::string, float, std::less<>> values;
};

/// Settings of a reverb zone as the mixer blends them.
struct ReverbSettings {
  float levelDb = 0;       // return level
  float delay = 0.5f;      // decay, seconds
  float diffusion = 0.5f;  // 0..1
  float lowPass = 22000;   // Hz
  float highPass = 10;     // Hz
};
struct WeightedReverb {
  ReverbSettings settings;
  float weight = 0;
};

class AudioMixer {
 public:
  enum class Target { Volume, LowPass };

  explicit AudioMixer(AudioEngine& engine);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  AudioMixerGroup& Master() { return *groups_.front(); }
  /// A new group under `parent` (the master when null); throws std::invalid_argument
  /// ("mixer group exists") for a name already used.
  AudioMixerGroup& AddGroup(std::string_view name, AudioMixerGroup* parent = nullptr);
  AudioMixerGroup* FindGroup(std::string_view name) const;

  /// Exposes a parameter that sets a group's volume (dB) or low-pass cut-off (Hz); its default
  /// is the group's present value.
  void Expose(std::string_view parameter, AudioMixerGroup& group, Target target = Target::Volume);
  /// Sets an exposed parameter, which snapshots then leave alone until ClearFloat. False when
  /// no parameter has that name.
  bool SetFloat(std::string_view parameter, float value);
  bool GetFloat(std::string_view parameter, float& value) const;
  /// Hands the parameter back to the snapshots (its default until the next transition).
  bool ClearFloat(std::string_view parameter);
  std::vector<std::string> Parameters() const;

  /// A snapshot holding every exposed parameter at its present default.
  AudioMixerSnapshot& AddSnapshot(std::string_view name);
  AudioMixerSnapshot* FindSnapshot(std::string_view name);
  /// Moves every parameter not set by SetFloat linearly, over `seconds`, to the weighted mean
  /// of the snapshots' values: sum(w_i v_i) / sum(w_i). Negative weights count as 0; all-zero
  /// weights change nothing. Throws std::invalid_argument("snapshot weights") on a size mismatch.
  void TransitionToSnapshots(std::span<AudioMixerSnapshot* const> snapshots, std::span<const float> weights,
                             float seconds);
  void TransitionToSnapshot(AudioMixerSnapshot& snapshot, float seconds);
  /// Advances transitions by `dt` seconds (the audio system calls it every frame).
  void Update(float dt);

  /// The group the reverb return feeds (the master by default).
  void SetReverbReturn(AudioMixerGroup& group);
  /// Blends the zones the listener is in: the return gain is sum(w_i gain_i) (so weight 0 is
  /// silent), the other settings the weight-averaged values. Weights above 1 in sum are scaled
  /// to sum 1. No zones (or all weights 0): the return is silent.
  void SetReverbZones(std::span<const WeightedReverb> zones);
  /// The blended settings last applied and their combined weight.
  const ReverbSettings& Reverb() const { return reverb_; }
  float ReverbWeight() const { return reverbWeight_; }
  /// FAudio-side state, for the audio layer's own classes only.
  detail::MixerImpl& Impl() const { return *impl_; }

  /// The mixer of the game: "Master" with "Music", "Voice", "Reverb" and "FX", which holds
  /// "Effects", "Physics", "Ambience", "AmbienceFx" and "Character" with "Grab", "Body" and
  /// "Footsteps"; each group's volume exposed as <Name>Volume ("MasterVolume", "FXVolume",
  /// "MusicVolume", "VoiceVolume", "ReverbVolume", ...); the reverb return feeds "Reverb".
  void BuildDefaultLayout();

 private:
  struct Parameter {
    AudioMixerGroup* group;
    Target target;
    float defaultValue;
    float value;
    bool overridden = false;
    float from = 0, to = 0;
  };
  void Apply(Parameter& p);
  void Destroy();

  AudioEngine& engine_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::map<std::string, Parameter, std::less<>> params_;
  std::vector<std::unique_ptr<AudioMixerSnapshot>> snapshots_;
  float transitionTime_ = 0, transitionLength_ = 0;
  bool transitioning_ = false;
  std::unique_ptr<detail::MixerImpl> impl_;  // the reverb send
  ReverbSettings reverb_;
  float reverbWeight_ = 0;
};

}  // namespace engine
