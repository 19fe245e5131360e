#pragma once
// The stored settings of a level's reverb zones, per zone (by its object's name), and the JSON
// text of the developer's reverb file "Audio/<scene>Reverb.txt".
#include <optional>
#include <string>
#include <vector>

struct ReverbZoneState {
  std::string id;
  float level = 0, delay = 0.5f, diffusion = 0.5f, lowPass = 22000, highPass = 10;
  bool operator==(const ReverbZoneState&) const = default;
};

struct ReverbState {
  std::vector<ReverbZoneState> zones;
  bool operator==(const ReverbState&) const = default;

  /// Indented JSON, keys in the order of the record's fields.
  std::string ToJson() const;
  /// None for text that is no JSON object or lacks the "zones" list; absent keys take defaults.
  static std::optional<ReverbState> FromJson(const std::string& text);
};
