/*
 * Copies the device's sizes into the layout element, at the first frame and again whenever the
 * listener reports a change.
 */
#include "menus/MobileButtonScale.h"

#include "engine/scene/Object.h"
#include "engine/ui/Layout.h"

bool MobileButtonScale::IsTablet() {
  const MobileScreen* screen = MobileScreen::Instance();
  return screen && screen->ScreenType() == MobileScreen::Type::Tablet;
}

void MobileButtonScale::SetButtonScale() {
  engine::LayoutElement* e = button.Get();
  if (!e) return;
  e->minHeight = Height();
  if (doSetWidth) e->minWidth = Width();
}

void MobileButtonScale::OnFirstFrame() {
  if (!button) button = GetObject().GetComponent<engine::LayoutElement>();
  SetButtonScale();
  // The callback holds a Ref, so a call after this component is gone does nothing.
  engine::Ref<MobileButtonScale> self(this);
  listener_.Start([self] {
    if (self) self->SetButtonScale();
  });
}
