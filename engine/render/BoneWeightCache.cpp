#include "engine/render/BoneWeightCache.h"

#include <bit>
#include <cstring>
#include <stdexcept>

#include "engine/scene/Resources.h"

namespace engine {

namespace {

uint32_t ReadWord(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void WriteWord(uint8_t* p, uint32_t w) {
  p[0] = static_cast<uint8_t>(w), p[1] = static_cast<uint8_t>(w >> 8);
  p[2] = static_cast<uint8_t>(w >> 16), p[3] = static_cast<uint8_t>(w >> 24);
}

}  // namespace

std::vector<BoneWeight> BoneWeightCache::Decode(std::span<const uint8_t> bytes, size_t count, std::string_view name) {
  if (bytes.size() != kRecordSize * count) throw std::runtime_error("Incorrect file size: " + std::string(name));
  std::vector<BoneWeight> out(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* rec = bytes.data() + i * kRecordSize;
    for (int k = 0; k < 4; ++k) {
      out[i].weight[k] = std::bit_cast<float>(ReadWord(rec + 4 * k));
      out[i].boneIndex[k] = std::bit_cast<int32_t>(ReadWord(rec + 16 + 4 * k));
    }
  }
  return out;
}

std::vector<uint8_t> BoneWeightCache::Encode(std::span<const BoneWeight> weights) {
  std::vector<uint8_t> out(weights.size() * kRecordSize);
  for (size_t i = 0; i < weights.size(); ++i) {
    uint8_t* rec = out.data() + i * kRecordSize;
    for (int k = 0; k < 4; ++k) {
      WriteWord(rec + 4 * k, std::bit_cast<uint32_t>(weights[i].weight[k]));
      WriteWord(rec + 16 + 4 * k, std::bit_cast<uint32_t>(static_cast<int32_t>(weights[i].boneIndex[k])));
    }
  }
  return out;
}

std::optional<std::vector<BoneWeight>> BoneWeightCache::Load(std::string_view name, size_t count) {
  std::optional<std::vector<uint8_t>> bytes = Resources::LoadBytes(name);
  if (!bytes) return std::nullopt;
  return Decode(*bytes, count, name);
}

}  // namespace engine
