/*
 * Runs one GUI frame per tick and turns its triangles into canvas geometry. FrameTick collects
 * screen size and mouse state for DebugGui::Frame; PopulateMesh then reads the vertices that frame
 * left behind, and MainTextureShared supplies the atlas they sample. The three share one DebugGui
 * through Gui(), so mesh and texture belong together.
 */
#include "engine/debuggui/DebugGuiLayer.h"

#include "engine/debuggui/DebugGui.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {

DebugGuiLayer::DebugGuiLayer() { SetRaycastTarget(false); }

DebugGui& DebugGuiLayer::Gui() const { return gui ? *gui : DebugGui::Instance(); }

void DebugGuiLayer::FrameTick() {
  Graphic::FrameTick();
  int w = 0, h = 0;
  if (RenderSystem* r = RenderSystem::TryInstance()) {
    w = r->ScreenWidth();
    h = r->ScreenHeight();
  } else {
    // Without a renderer the object's own rectangle stands in for the screen, its size cut to
    // whole pixels.
    Vector2 size = GetRectTransform().Size();
    w = static_cast<int>(size.x);
    h = static_cast<int>(size.y);
  }
  DebugGuiInput in;
  if (Input::HasInstance()) {
    const Mouse& m = Input::Instance().GetMouse();
    in.mousePosition = m.Position();
    for (int b = 0; b < 3; ++b) in.mouseDown[b] = m.GetButton(b);
    in.scroll = m.ScrollDelta().y;
  }
  Gui().Frame(w, h, Time::UnscaledDeltaTime(), in);
}

void DebugGuiLayer::PopulateMesh(VertexHelper& vh) {
  DebugGui& g = Gui();
  const Rect r = GetRectTransform().GetRect();
  // Screen pixels (y down from the top) into the rectangle's space (y up from its bottom).
  const float sx = g.ScreenWidth() > 0 ? r.width / static_cast<float>(g.ScreenWidth()) : 1.0f;
  const float sy = g.ScreenHeight() > 0 ? r.height / static_cast<float>(g.ScreenHeight()) : 1.0f;
  // GUI indices count from 0, so they are shifted past vertices already in the helper: with 4
  // present, index 2 becomes 6.
  const int base = static_cast<int>(vh.vertices.size());
  for (const DebugGuiVertex& v : g.Vertices())
    vh.vertices.push_back(UiVertex{Vector3(r.x + v.position.x * sx, r.y + r.height - v.position.y * sy, 0.0f), v.color, v.uv});
  for (int i : g.Indices()) vh.indices.push_back(base + i);
}

std::shared_ptr<Texture> DebugGuiLayer::MainTextureShared() const { return Gui().Atlas(); }

}  // namespace engine
