#pragma once
// How hard an object hits brittle and breakable things: its `hardness` weighs the impulses it
// delivers to them. Found on the hitting collider's object or any parent; a figure weighs what
// the hit object says (its floppetHardness) instead.
#include <functional>

#include "engine/scene/Component.h"

namespace engine {
class Object;
}

class ShatterHardness : public engine::Component {
 public:
  float hardness = 1;

  /// The weight of a hit by `hitter`: walking from it up through its parents, the first level
  /// that carries a figure gives `floppetHardness`, else the first that carries a hardness its
  /// `hardness` (a figure wins over a hardness on the same level); past the root 1.
  /// `visit` (optional) hears every level looked at, for trace lines.
  static float WeightOf(const engine::Object* hitter, float floppetHardness,
                        const std::function<void(const engine::Object&)>& visit = {});
};
