/*
 * SetContainer measures the container and writes the cell size into its grid, at the first frame
 * and again on every tick. It does nothing unless the object, its rectangle and its grid are all
 * there.
 */
#include "menus/GridLayoutAutoSize.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

void GridLayoutAutoSize::SetContainer() {
  engine::Object* o = gridContainer.Get();
  if (!o) return;
  auto* rect = o->GetComponent<engine::RectTransform>();
  auto* grid = o->GetComponent<engine::GridLayoutGroup>();
  if (!rect || !grid) return;
  width = rect->Size().x;
  height = rect->Size().y;
  // A container of 1400 by 500 gets cells of 102 by 100.
  grid->cellSize = CellSize(width, height);
  oldSize = grid->cellSize;
}

void GridLayoutAutoSize::OnFirstFrame() {
  SetContainer();
  if (!gridContainer) return;
  engine::Log::Info("w" + std::to_string(width));
  engine::Log::Info("H" + std::to_string(height));
  engine::Log::Info("ns(" + std::to_string(width / 14.0f) + ", " + std::to_string(height / 5.0f) + ")");
}
