/*
 * Keeps one shared record of the canvas activated last and its rectangle, through which screen
 * points are converted. Deactivating the canvas leaves the record in place; destroying it clears
 * the record.
 */
#include "menus/UICanvas.h"

#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

struct Current {
  engine::Ref<UICanvas> canvas;
  engine::Ref<engine::RectTransform> rect;
};

Current& State() {
  static Current current;
  return current;
}

}  // namespace

UICanvas* UICanvas::Instance() { return State().canvas.Get(); }
engine::RectTransform* UICanvas::Rect() { return State().rect.Get(); }

const engine::Camera* UICanvas::CanvasCamera() {
  UICanvas* c = Instance();
  if (!c) return nullptr;
  const engine::Canvas* canvas = c->GetObject().GetComponent<engine::Canvas>();
  return canvas ? canvas->EventCamera() : nullptr;
}

void UICanvas::OnActivated() {
  State().canvas = this;
  State().rect = GetObject().GetComponent<engine::RectTransform>();
}

void UICanvas::OnDestroyed() {
  // An older canvas may be destroyed after a newer one became active, and must not wipe the newer
  // one's record.
  if (State().canvas.Get() == this) State() = Current{};
}

engine::Vector2 UICanvas::ScreenPointToLocal(engine::Vector2 pos) {
  const engine::RectTransform* rect = Rect();
  // With no canvas rectangle the point comes back unchanged, in screen pixels.
  return rect ? ScreenPointToLocal(*rect, pos) : pos;
}

engine::Vector2 UICanvas::ScreenPointToLocal(const engine::RectTransform& rect, engine::Vector2 pos) {
  engine::Vector2 local{0, 0};
  engine::RectTransform::ScreenPointToLocalPoint(rect, pos, CanvasCamera(), local);
  return local;
}
