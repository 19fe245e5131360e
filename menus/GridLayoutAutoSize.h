#pragma once
// Sizes the cells of a grid from its container's rectangle every frame: W / 14 + 2 wide and
// H / 5 high, so a level board keeps fourteen columns and five rows whatever the screen.
// Main thread only.
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}

class GridLayoutAutoSize : public engine::Component {
 public:
  /// The object holding the grid layout group and the rectangle it fills.
  engine::Ref<engine::Object> gridContainer;
  float width = 0, height = 0;
  /// The cell size last set.
  engine::Vector2 oldSize{0, 0};

  /// The cell size for a container of w x h.
  static engine::Vector2 CellSize(float w, float h) { return {w / 14.0f + 2.0f, h / 5.0f}; }
  void SetContainer();

  void OnFirstFrame() override;
  void FrameTick() override { SetContainer(); }
};
