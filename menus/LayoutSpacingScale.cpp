/*
 * Divides a layout group's spacing by the screen's density relative to the default, once when
 * built and again on each device change.
 */
#include "menus/LayoutSpacingScale.h"

#include "engine/scene/Object.h"
#include "engine/ui/Layout.h"

float LayoutSpacingScale::ScaledSpacing(float authored, float dpi) {
  float d = dpi > 0.0f ? dpi : MobileScreen::kDefaultDpi;
  // A spacing of 20 at 320 DPI gives 20 / (320 / 160) = 10.
  return authored / (d / MobileScreen::kDefaultDpi);
}

void LayoutSpacingScale::OnBuilt() {
  if (!layoutGroup) layoutGroup = GetObject().GetComponent<engine::LinearLayoutGroup>();
  // Later rescales start from this value, so they don't compound.
  if (engine::LinearLayoutGroup* g = layoutGroup.Get()) originalSpacing = g->spacing;
  SetLayoutSpacing();
  engine::Ref<LayoutSpacingScale> self(this);
  listener_.Start([self] {
    if (self) self->SetLayoutSpacing();
  });
}

void LayoutSpacingScale::SetLayoutSpacing() {
  engine::LinearLayoutGroup* g = layoutGroup.Get();
  if (!g) return;
  const MobileScreen* screen = MobileScreen::Instance();
  g->spacing = ScaledSpacing(originalSpacing, screen ? screen->DPI() : MobileScreen::kDefaultDpi);
}
