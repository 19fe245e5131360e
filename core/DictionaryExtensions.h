#pragma once
// Reversing a lookup table (achievement and statistic enumerations back to platform ids).
#include <map>

struct DictionaryExtensions {
  /// A map from values to keys; when several keys share a value the first one met in the
  /// source's order wins.
  template <typename Map>
  static std::map<typename Map::mapped_type, typename Map::key_type> Reverse(const Map& source) {
    std::map<typename Map::mapped_type, typename Map::key_type> out;
    for (const auto& [k, v] : source) out.try_emplace(v, k);
    return out;
  }
};
