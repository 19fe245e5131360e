/*
 * Picks one of two authored sizes, rounds it to the nearest whole point (14.5 becomes 15) and
 * writes it to the label.
 */
#include "menus/CarouselTextScale.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "menus/MobileButtonScale.h"

void CarouselTextScale::SetTextScale() {
  engine::Text* t = text.Get();
  if (!t) return;
  float size = MobileButtonScale::IsTablet() ? tabletFontSize : mobileFontSize;
  // Labels hold whole point sizes; a size below 1 would draw nothing.
  t->SetFontSize(std::max(1, static_cast<int>(std::lround(size))));
}

void CarouselTextScale::OnFirstFrame() {
  if (!text) text = GetObject().GetComponent<engine::Text>();
  SetTextScale();
  // The callback holds a reference it can test, so a notification without a live component does
  // nothing.
  engine::Ref<CarouselTextScale> self(this);
  listener_.Start([self] {
    if (self) self->SetTextScale();
  });
}
