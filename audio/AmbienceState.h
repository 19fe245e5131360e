#pragma once
// The stored settings of a level's ambience zones: per zone (by its object's name) the seven
// mixer offsets and the emitters it sounds with their volumes, and the JSON text of the
// developer's ambience file "Audio/<scene>Ambience.txt".
#include <optional>
#include <string>
#include <vector>

struct AmbienceZoneSourceState {
  std::string source;
  float volume = 0;
  bool operator==(const AmbienceZoneSourceState&) const = default;
};

struct AmbienceZoneState {
  std::string name;
  std::vector<AmbienceZoneSourceState> sources;
  float mainVerbLevel = 0, musicLevel = 0, ambienceLevel = 0, effectsLevel = 0, physicsLevel = 0,
        characterLevel = 0, ambienceFxLevel = 0;
  bool operator==(const AmbienceZoneState&) const = default;
};

struct AmbienceState {
  std::vector<AmbienceZoneState> zones;
  bool operator==(const AmbienceState&) const = default;

  /// Indented JSON, keys in the order of the records' fields.
  std::string ToJson() const;
  /// None for text that is no JSON object or lacks the "zones" list; absent keys take defaults.
  static std::optional<AmbienceState> FromJson(const std::string& text);
};
