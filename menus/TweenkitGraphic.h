#pragma once
// A colour fade of a graphic run by a tween on unscaled time; each intermediate colour arrives
// through TweenkitOnUpdateColor.
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

class TweenkitGraphic : public engine::Component {
 public:
  engine::Ref<engine::Graphic> graphic;

  /// Fades the graphic of `object` (which must carry a TweenkitGraphic) from its present colour
  /// to `colour` over `duration` seconds (0: at once).
  static void ColorTo(engine::Object& object, const engine::Color& colour, float duration);
  void TweenkitOnUpdateColor(const engine::Color& colour);

  void OnActivated() override;
};
