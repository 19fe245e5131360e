#pragma once
// The surfaces that collision sounds tell apart, and the surface of a physics material, found by
// the material's name: an exact name (case ignored, a trailing " (Instance)" dropped), else the
// first surface name the material's name contains. Each resolved material is remembered.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class PhysicsMaterial;
}

enum class SurfaceType : int {
  Unknown = 0,
  RagdollBall = 1,
  RagdollBody = 2,
  RagdollFeet = 3,
  RagdollHead = 4,
  Hard = 5,
  Medium = 6,
  Soft = 7,
  Stone = 10,
  Gravel = 11,
  Grass = 12,
  MetalSheet = 13,
  Wood = 14,
  Plastic = 15,
  GlassPanel = 16,
  GlassShard = 17,
  InfiniteGrip = 20,
  MetalSolid = 21,
  Bell = 22,
  MineCart = 23,
};

class SurfaceTypes {
 public:
  /// Every surface in ascending value, Unknown first, and their names in the same order.
  static const std::vector<SurfaceType>& Values();
  static const std::vector<std::string_view>& Names();
  static std::string_view Name(SurfaceType s);
  /// Names by value, "" for the unused values (the form scene fields take).
  static std::vector<std::string> FieldNames();

  /// No material: Stone. A name that matches nothing logs "No suface for physics material " +
  /// name and gives Unknown (not remembered, so every such contact says so).
  static SurfaceType Resolve(const engine::PhysicsMaterial* material);
  /// Forgets the remembered materials (a level unload frees them).
  static void ClearCache() { cache_.clear(); }

 private:
  struct Cached {
    std::string name;  ///< the name it was resolved from: a new material at a freed one's address differs
    SurfaceType surface;
  };
  static inline std::unordered_map<const engine::PhysicsMaterial*, Cached> cache_;
};
