/*
 * Activation and every later change of the rectangle's size lead to UpdateCellDimensions, which
 * writes the computed cell size into the grid. FrameTick detects a change by comparing against
 * lastSize_, and references left unset are looked up on the same object first.
 */
#include "menus/GridCellScaler.h"

#include "engine/scene/Object.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

engine::Vector2 GridCellScaler::CellSize(engine::Vector2 size, engine::Vector2 spacing, int columns,
                                         int rows) {
  // A count of zero or less is treated as 1, which keeps the divisions below defined.
  float c = columns > 0 ? static_cast<float>(columns) : 1.0f;
  float r = rows > 0 ? static_cast<float>(rows) : 1.0f;
  // For example, 2 columns in a width of 200 with spacing 10 give (200 - 20) / 2 = 90.
  return {(size.x - spacing.x * c) / c, (size.y - spacing.y * r) / r};
}

void GridCellScaler::FindReferences() {
  if (!gridLayoutGroup) gridLayoutGroup = GetObject().GetComponent<engine::GridLayoutGroup>();
  if (!rect) rect = GetObject().GetComponent<engine::RectTransform>();
}

void GridCellScaler::OnFirstFrame() {
  FindReferences();
  if (engine::GridLayoutGroup* g = gridLayoutGroup.Get()) {
    float h = rect ? rect->Size().y : 0.0f;
    g->cellSize = {h, h};
  }
  cellCount = static_cast<int>(GetObject().GetComponentsInChildren<engine::RectTransform>(true).size());
  // Remembering the size here keeps the next FrameTick from seeing a change, so the square cells
  // stay until a resize or another activation.
  if (rect) lastSize_ = rect->Size();
}

void GridCellScaler::OnActivated() {
  FindReferences();
  UpdateCellDimensions();
}

void GridCellScaler::FrameTick() {
  if (!rect) return;
  engine::Vector2 size = rect->Size();
  if (size == lastSize_) return;
  lastSize_ = size;
  UpdateCellDimensions();
}

void GridCellScaler::UpdateCellDimensions() {
  engine::GridLayoutGroup* g = gridLayoutGroup.Get();
  if (!g || !rect) return;
  g->cellSize = CellSize(rect->Size(), g->spacing, Columns, Rows);
}
