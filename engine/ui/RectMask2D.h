#pragma once
// Clips the graphics below it to its rectangle (a list's viewport), both when drawn and for
// pointer raycasts. Quads that stay axis-aligned in the mask's space (images, glyphs) are cut at
// the edge with their texture coordinates; other shapes are kept or dropped whole.
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RectMask2D : public Component {
 public:
  void OnBuilt() override { RectOf(GetObject()); }

  /// Enabled masks on the object's parents (and the object itself), nearest first.
  static std::vector<RectMask2D*> MasksAbove(const Object& o);
  /// Cuts the graphic's triangles (in its own space) to this mask.
  void Clip(const Graphic& g, VertexHelper& vh) const;
  /// Whether a screen point is inside the rectangle.
  bool Contains(Vector2 screen, const Camera* camera) const;
};

}  // namespace engine
