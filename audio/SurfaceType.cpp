/*
 * Maps physics materials to surfaces by name through two parallel lists, Values and Names, where
 * index i in one belongs to index i in the other. Name, FieldNames and Resolve rely on that
 * pairing, so a new surface has to go into both at the same place.
 */
#include "audio/SurfaceType.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsTypes.h"

namespace {
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}
}  // namespace

const std::vector<SurfaceType>& SurfaceTypes::Values() {
  static const std::vector<SurfaceType> values{
      SurfaceType::Unknown,     SurfaceType::RagdollBall, SurfaceType::RagdollBody, SurfaceType::RagdollFeet,
      SurfaceType::RagdollHead, SurfaceType::Hard,        SurfaceType::Medium,      SurfaceType::Soft,
      SurfaceType::Stone,       SurfaceType::Gravel,      SurfaceType::Grass,       SurfaceType::MetalSheet,
      SurfaceType::Wood,        SurfaceType::Plastic,     SurfaceType::GlassPanel,  SurfaceType::GlassShard,
      SurfaceType::InfiniteGrip, SurfaceType::MetalSolid, SurfaceType::Bell,        SurfaceType::MineCart};
  return values;
}

const std::vector<std::string_view>& SurfaceTypes::Names() {
  static const std::vector<std::string_view> names{
      "Unknown", "RagdollBall", "RagdollBody", "RagdollFeet", "RagdollHead", "Hard",       "Medium",
      "Soft",    "Stone",       "Gravel",      "Grass",       "MetalSheet",  "Wood",       "Plastic",
      "GlassPanel", "GlassShard", "InfiniteGrip", "MetalSolid", "Bell",      "MineCart"};
  return names;
}

std::string_view SurfaceTypes::Name(SurfaceType s) {
  const auto& v = Values();
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i] == s) return Names()[i];
  return "Unknown";
}

std::vector<std::string> SurfaceTypes::FieldNames() {
  // Sized by the highest value, 23, which makes 24 entries; 8, 9, 18 and 19 have no surface and
  // stay empty.
  std::vector<std::string> out(static_cast<size_t>(SurfaceType::MineCart) + 1);
  for (size_t i = 0; i < Values().size(); ++i) out[static_cast<size_t>(Values()[i])] = std::string(Names()[i]);
  return out;
}

SurfaceType SurfaceTypes::Resolve(const engine::PhysicsMaterial* material) {
  if (!material) return SurfaceType::Stone;
  const std::string& full = material->name;
  if (auto it = cache_.find(material); it != cache_.end() && it->second.name == full) return it->second.surface;
  std::string_view name = full;
  constexpr std::string_view kInstance = " (Instance)";
  // The suffix is dropped only for the exact comparison: "wood (Instance)" becomes "wood" and
  // matches Wood. The length test keeps the subtraction from wrapping on shorter names. The cache
  // stores the full name, which is what the lookup above compares.
  if (name.size() >= kInstance.size() && name.substr(name.size() - kInstance.size()) == kInstance)
    name.remove_suffix(kInstance.size());
  const auto& names = Names();
  for (size_t i = 0; i < names.size(); ++i) {
    if (EqualIgnoringCase(names[i], name)) return (cache_[material] = Cached{full, Values()[i]}).surface;
  }
  // This pass minds case, searches the full name and takes the earliest list entry: "GrassOnStone"
  // gives Stone, which is listed before Grass.
  for (size_t i = 0; i < names.size(); ++i) {
    if (full.find(names[i]) != std::string::npos) return (cache_[material] = Cached{full, Values()[i]}).surface;
  }
  engine::Log::Error("No suface for physics material " + full);
  return SurfaceType::Unknown;
}
