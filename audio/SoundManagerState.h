#pragma once
// The stored sound state of one audio scope: one record per emitter (keyed by its fullName,
// group:name) with its sample, base level and pitch and attenuation, one per granular emitter
// with its tuning, and the file "Audio/<scope>Sounds.txt" that carries them as JSON.
#include <map>
#include <optional>
#include <string>
#include <vector>

struct SoundState {
  std::string id;
  std::string sample;
  float volume = 0, pitch = 0;
  bool useMaster = false;
  float maxDistance = 30, falloffStart = 1, falloffPower = 0.5f, lpStart = 2, lpPower = 0.5f;
  /// A new record's spreadNear is 0.5 (a new emitter's is 1).
  float spreadNear = 0.5f, spreadFar = 0, spatialNear = 0.5f, spatialFar = 1;
  bool operator==(const SoundState&) const = default;
};

struct GrainState {
  std::string id;
  float slowVolume = 0, slowPitch = 0, frequency = 0, fastJitter = 0, slowJitter = 0;
  bool operator==(const GrainState&) const = default;
};

struct SoundManagerState {
  std::vector<SoundState> sounds;
  std::vector<GrainState> grains;
  /// By id, rebuilt by Populate (a later record of the same id wins); not written.
  std::map<std::string, SoundState> soundStateMap;
  std::map<std::string, GrainState> grainStateMap;

  /// Rebuilds both maps from the arrays, in order.
  void Populate();
  const SoundState* FindSound(const std::string& id) const;
  const GrainState* FindGrain(const std::string& id) const;

  /// Pretty-printed JSON: "sounds" then "grains", every key of a record in its order.
  std::string ToJson() const;
  /// Parses and populates; none for empty or malformed text. Absent keys take the defaults.
  static std::optional<SoundManagerState> FromJson(const std::string& text);
};
