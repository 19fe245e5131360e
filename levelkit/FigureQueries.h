#pragma once
// What level objects of the kit ask about the players' figures, whose classes live above the
// kit (character/ builds on it). The kit's figure-aware components (levelkit/figures) install
// the answers when their types are registered; until then nobody holds anything.
#include <functional>

namespace engine {
class Collider;
class Object;
}

namespace FloppetAPI {

struct FigureQueries {
  /// Some figure holds `item` or an object below it.
  static inline std::function<bool(const engine::Object& item)> isGrabbedAny;

  /// `c` is the collider on a figure's own object (one of the figures in play).
  static inline std::function<bool(const engine::Collider& c)> isFigureCollider;

  static bool IsGrabbedAny(const engine::Object& item) { return isGrabbedAny && isGrabbedAny(item); }
  static bool IsFigureCollider(const engine::Collider& c) { return isFigureCollider && isFigureCollider(c); }
};

}  // namespace FloppetAPI
