/*
 * Fades a graphic through a tweener on the same object, added on first use, which reports each
 * colour back to this component.
 */
#include "menus/TweenkitGraphic.h"

#include "engine/ui/UiAnimation.h"

void TweenkitGraphic::OnActivated() { graphic = GetObject().GetComponent<engine::Graphic>(); }

void TweenkitGraphic::TweenkitOnUpdateColor(const engine::Color& colour) {
  if (engine::Graphic* g = graphic.Get()) g->SetColor(colour);
}

void TweenkitGraphic::ColorTo(engine::Object& object, const engine::Color& colour, float duration) {
  auto* self = object.GetComponent<TweenkitGraphic>();
  if (!self || !self->graphic) return;
  auto* tweener = object.GetComponent<engine::Tweener>();
  if (!tweener) tweener = &object.AddComponent<engine::Tweener>();
  // The callback holds a Ref, not a bare pointer, so a step arriving after the component is gone
  // does nothing.
  engine::Ref<TweenkitGraphic> target = self;
  tweener->TweenColor(self->graphic->GetColor(), colour, duration, [target](const engine::Color& c) {
    if (TweenkitGraphic* t = target.Get()) t->TweenkitOnUpdateColor(c);
  });
}
