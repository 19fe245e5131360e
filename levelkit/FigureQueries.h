#pragma once
// What level objects of the kit ask about the players' figures, whose classes live above the
// kit (character/ builds on it). The kit's figure-aware components (levelkit/figures) install
// the answers when their types are registered; until then nobody holds anything.
#include <functional>

namespace engine {
class Object;
}

namespace FloppetAPI {

struct FigureQueries {
  /// Some figure holds `item` or an object below it.
  static inline std::function<bool(const engine::Object& item)> isGrabbedAny;

  static bool IsGrabbedAny(const engine::Object& item) { return isGrabbedAny && isGrabbedAny(item); }
};

}  // namespace FloppetAPI
