#pragma once
// Precomputed bone weights of a mesh, kept as a raw resource beside the game's other data so that
// a model part does not have to weigh every vertex against the rig when it is put on. The file has
// no header: one 32-byte little-endian record per vertex, in vertex order: the four weights
// (float32), then the four bone indices (int32).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

class BoneWeightCache {
 public:
  static constexpr size_t kRecordSize = 32;

  /// The records of `bytes`; throws std::runtime_error("Incorrect file size: " + name) unless
  /// the length is exactly kRecordSize x `count`.
  static std::vector<BoneWeight> Decode(std::span<const uint8_t> bytes, size_t count, std::string_view name);
  static std::vector<uint8_t> Encode(std::span<const BoneWeight> weights);
  /// The cache resource `name` (a resource path under the assets root), or nothing when there is
  /// no such resource. A resource of the wrong size throws as Decode does.
  static std::optional<std::vector<BoneWeight>> Load(std::string_view name, size_t count);
};

}  // namespace engine
