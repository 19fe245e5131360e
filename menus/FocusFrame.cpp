/*
 * Show finds the frame among the owner's direct children, creates it on first need and switches
 * its object on or off. PopulateMesh then draws the ring as four bars fitted to the frame's own
 * rectangle, which is stretched over the owner's.
 */
#include "menus/FocusFrame.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

FocusFrame* FocusFrame::Of(const engine::Object& owner) {
  for (size_t i = 0; i < owner.ChildCount(); ++i)
    if (FocusFrame* f = owner.GetChild(i)->GetComponent<FocusFrame>()) return f;
  return nullptr;
}

void FocusFrame::Show(engine::Object& owner, bool on) {
  FocusFrame* frame = Of(owner);
  if (!frame) {
    if (!on || !engine::Engine::HasInstance()) return;
    engine::Object& o = engine::Engine::Instance().CreateObject("FocusFrame", &owner);
    engine::RectTransform& r = engine::RectOf(o);
    r.SetAnchors({0, 0}, {1, 1});
    r.SetSizeDelta({0, 0});
    // A layout group on the owner would otherwise place the frame as one more item and override
    // the stretched anchors.
    o.AddComponent<engine::LayoutElement>().ignoreLayout = true;
    frame = &o.AddComponent<FocusFrame>();
    frame->SetColor(kColor);
    frame->SetRaycastTarget(false);
  }
  if (frame->GetObject().ActiveSelf() != on) frame->GetObject().SetActive(on);
}

void FocusFrame::PopulateMesh(engine::VertexHelper& vh) {
  const engine::Rect r = GetRectTransform().GetRect();
  // Half of each side caps the bars so opposite ones never overlap: a rectangle 8 high gets bars 4
  // thick, not 6. An empty rectangle gives 0 and draws nothing.
  const float t = std::min({thickness, r.width * 0.5f, r.height * 0.5f});
  if (t <= 0) return;
  const engine::Rect uv(0, 0, 1, 1);
  const engine::Color c = GetColor();
  vh.AddRect(engine::Rect(r.x, r.yMax() - t, r.width, t), uv, c);                // top
  vh.AddRect(engine::Rect(r.x, r.y, r.width, t), uv, c);                         // bottom
  // The side bars stop short of the top and bottom ones, so no corner is drawn twice: at height 40
  // and thickness 6 they are 28 high.
  vh.AddRect(engine::Rect(r.x, r.y + t, t, r.height - 2 * t), uv, c);            // left
  vh.AddRect(engine::Rect(r.xMax() - t, r.y + t, t, r.height - 2 * t), uv, c);   // right
}
