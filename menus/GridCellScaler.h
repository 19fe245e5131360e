#pragma once
// Sizes a grid's cells to fill its rectangle: Columns × Rows cells, each (W − spacing.x ×
// Columns) / Columns wide and (H − spacing.y × Rows) / Rows high, when activated and whenever
// the rectangle's size changes. At the first frame the cells are square, as high as the
// rectangle, and cellCount counts the rectangles of the object and its children. Main thread only.
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class GridLayoutGroup;
class RectTransform;
}  // namespace engine

class GridCellScaler : public engine::Component {
 public:
  engine::Ref<engine::GridLayoutGroup> gridLayoutGroup;
  engine::Ref<engine::RectTransform> rect;
  int cellCount = 2;
  int Rows = 4;
  int Columns = 2;

  void UpdateCellDimensions();
  /// The cell size for a rectangle of `size` with `spacing`.
  static engine::Vector2 CellSize(engine::Vector2 size, engine::Vector2 spacing, int columns, int rows);

  void OnFirstFrame() override;
  void OnActivated() override;
  void FrameTick() override;

 private:
  void FindReferences();
  engine::Vector2 lastSize_{-1, -1};
};
