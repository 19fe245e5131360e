/*
 * Once, at the first frame, the row's width and its number of children are turned into a spacing
 * for the layout group. Later changes of width or children are not followed.
 */
#include "menus/HorizontalLayoutSpaceScale.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

float HorizontalLayoutSpaceScale::Spacing(float width, int count, float buttonWidth,
                                          float maxSpacing, float current) {
  if (count < 1) return current;
  // A single button has no gap, and the division below would be by zero.
  if (count == 1) return maxSpacing;
  // With width 200 and 5 buttons of 32 this is (200 - 160) / 4 = 10, before the limit.
  float s = (width - static_cast<float>(count) * buttonWidth) / static_cast<float>(count - 1);
  // std::clamp needs its upper bound not below the lower, hence the inner max for a negative
  // maxSpacing.
  return std::clamp(s, 0.0f, std::max(0.0f, maxSpacing));
}

void HorizontalLayoutSpaceScale::OnFirstFrame() {
  if (!layoutGroup) layoutGroup = GetObject().GetComponent<engine::HorizontalLayoutGroup>();
  engine::HorizontalLayoutGroup* g = layoutGroup.Get();
  const engine::RectTransform* rect = GetObject().GetComponent<engine::RectTransform>();
  if (!g || !rect) return;
  int count = static_cast<int>(g->GetObject().Children().size());
  g->spacing = Spacing(rect->Size().x, count, buttonWidth, maxSpacing, g->spacing);
}
