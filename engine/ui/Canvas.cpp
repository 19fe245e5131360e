/*
 * Turns a tree of widgets into one mesh per root canvas and offers it to the cameras that should
 * show it. UpdateCanvas runs the steps: PlaceRoot sizes and poses the root, layout arranges what
 * is under it, and RebuildBatch flattens the graphics into submeshes, one per run of equal
 * material. CanvasRenderer then serves that mesh from PrepareDraw and turns away cameras that
 * don't belong to the canvas. Nested canvases draw through their root. Group alpha reaches the
 * batch from the top down in Collect, while the static CanvasGroup queries fold it from the object
 * upward.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Font.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

// Asks the renderer first, then the input system, so a process without a renderer still gets a
// size; the constants serve when neither exists.
Vector2 Canvas::ScreenSize() {
  if (RenderSystem* r = RenderSystem::TryInstance())
    return {static_cast<float>(r->ScreenWidth()), static_cast<float>(r->ScreenHeight())};
  if (Input::HasInstance())
    return {static_cast<float>(Input::Instance().ScreenWidth()), static_cast<float>(Input::Instance().ScreenHeight())};
  return {1280, 720};
}

void Canvas::OnBuilt() {
  RectOf(GetObject());
  if (!GetObject().GetComponent<CanvasRenderer>()) {
    // Widgets are flat screen or panel art: they neither cast nor take the sun's shadow, so a
    // canvas's camera draws no shadow map (a 2048-pixel pass per canvas and frame otherwise).
    CanvasRenderer& r = GetObject().AddComponent<CanvasRenderer>();
    r.SetCastShadows(false);
    r.SetReceiveShadows(false);
  }
}

bool Canvas::IsRootCanvas() const {
  Object* p = GetObject().Parent();
  return !p || !p->GetComponentInParent<Canvas>(true);
}

Canvas* Canvas::RootCanvas() {
  Canvas* root = this;
  // Walks to the very top without stopping at the first hit, so the outermost canvas wins.
  for (Object* p = GetObject().Parent(); p; p = p->Parent())
    if (auto* c = p->GetComponent<Canvas>()) root = c;
  return root;
}

const Camera* Canvas::EventCamera() const {
  switch (EffectiveRenderMode()) {
    case RenderMode::ScreenSpaceOverlay:
      // An overlay's world units are already screen pixels (see PlaceRoot), so pointer positions
      // need no camera.
      return nullptr;
    case RenderMode::ScreenSpaceCamera:
      return worldCamera_.Get();
    case RenderMode::WorldSpace:
      return worldCamera_ ? worldCamera_.Get() : Camera::Main();
  }
  return nullptr;
}

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> out;
  if (!Engine::HasInstance()) return out;
  for (Canvas* c : Engine::Instance().FindObjectsOfType<Canvas>())
    if (c->Enabled() && c->IsRootCanvas()) out.push_back(c);
  // Overlays draw (and take the pointer) above camera and world canvases.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    bool ao = a->EffectiveRenderMode() == RenderMode::ScreenSpaceOverlay;
    bool bo = b->EffectiveRenderMode() == RenderMode::ScreenSpaceOverlay;
    // True when b is the overlay, which sends overlays to the back of the list: later entries are
    // the upper ones. Equal sorting orders keep the order they were found in.
    if (ao != bo) return bo;
    return a->sortingOrder_ < b->sortingOrder_;
  });
  return out;
}

void Canvas::ForceUpdateCanvases() {
  for (Canvas* c : RootCanvases()) c->UpdateCanvas();
}

void Canvas::AfterFrameTick() {
  // Skips the per-frame work when nothing is drawn; ForceUpdateCanvases has no such check and
  // still updates.
  if (RenderSystem::HasInstance() && !RenderSystem::Instance().DrawsFrames()) return;
  if (IsRootCanvas()) UpdateCanvas();
}

// The order matters: layout needs the root's final size, and the batch reads the transforms that
// layout has set.
void Canvas::UpdateCanvas() {
  PlaceRoot();
  RunLayout(GetObject());
  RebuildBatch();
}

float CanvasScaler::ScaleFor(Vector2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  // The floor of 1 keeps a zero reference size from dividing by zero.
  float rw = std::max(1.0f, referenceResolution.x), rh = std::max(1.0f, referenceResolution.y);
  float sw = screen.x / rw, sh = screen.y / rh;
  // For a 1600x900 screen and an 800x600 reference the ratios are 2 and 1.5: Expand takes 1.5, so
  // the whole reference area fits, and Shrink takes 2.
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(sw, sh);
    case ScreenMatchMode::Shrink:
      return std::max(sw, sh);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  // Blend on a log scale so that doubling one side and halving the other cancel out.
  float lw = std::log2(std::max(sw, 1e-6f)), lh = std::log2(std::max(sh, 1e-6f));
  // Ratios of 2 and 0.5 have logs 1 and -1, so a match of 0.5 gives 2^0 = 1, where a plain average
  // would give 1.25.
  return std::pow(2.0f, Mathf::LerpUnclamped(lw, lh, Mathf::Clamp01(matchWidthOrHeight)));
}

void Canvas::PlaceRoot() {
  if (!IsRootCanvas()) return;
  RectTransform& rt = RectOf(GetObject());
  Transform& t = GetTransform();
  RenderMode mode = EffectiveRenderMode();
  // The overlay camera is switched off rather than destroyed, so a canvas that returns to overlay
  // mode uses it again.
  if (mode != RenderMode::ScreenSpaceOverlay && overlayCamera_) overlayCamera_->GetObject().SetActive(false);
  // A world-space canvas keeps the pose and size it was given.
  if (mode == RenderMode::WorldSpace) {
    rt.Refresh();
    return;
  }
  Vector2 screen = ScreenSize();
  const Camera* cam = mode == RenderMode::ScreenSpaceCamera ? worldCamera_.Get() : nullptr;
  // A camera that covers part of the screen sizes the canvas to that part.
  if (cam) screen = {cam->PixelRect().width, cam->PixelRect().height};
  if (auto* scaler = GetObject().GetComponent<CanvasScaler>()) SetScaleFactor(scaler->ScaleFor(screen));
  // A 1920x1080 target at factor 2 makes a canvas of 960x540 units; the scale set on the transform
  // below stretches it back over the full target.
  Vector2 size = screen / scaleFactor_;
  if (rt.AnchorMin() != Vector2{0.5f, 0.5f} || rt.AnchorMax() != Vector2{0.5f, 0.5f})
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  if (rt.Pivot() != Vector2{0.5f, 0.5f}) rt.SetPivot({0.5f, 0.5f});
  if (rt.SizeDelta() != size) rt.SetSizeDelta(size);
  if (cam) {
    const Transform& ct = cam->GetTransform();
    // Height of the camera's view at the canvas plane. With a 60 degree field of view and a
    // distance of 10 it is 2 * 10 * tan(30°), about 11.55; a canvas 1080 units high then gets a
    // scale of about 0.0107.
    float worldH = cam->Orthographic() ? 2 * cam->OrthographicSize()
                                       : 2 * planeDistance_ * std::tan(cam->FieldOfView() * 0.5f * Mathf::Deg2Rad);
    float s = worldH / std::max(size.y, 1e-3f);
    t.SetPositionAndRotation(ct.Position() + ct.Forward() * planeDistance_, ct.Rotation());
    t.SetLocalScale({s, s, s});
  } else {
    // One world unit is one pixel here, and the centred pivot puts the canvas over 0..width and
    // 0..height.
    t.SetPositionAndRotation({screen.x * 0.5f, screen.y * 0.5f, 0}, Quaternion::identity());
    t.SetLocalScale({scaleFactor_, scaleFactor_, scaleFactor_});
    if (RenderSystem::HasInstance() && Engine::HasInstance()) {
      if (!overlayCamera_) {
        Object& co = Engine::Instance().CreateObject("Canvas Overlay Camera");
        co.AddComponent<OverlayCameraMark>();
        overlayCamera_ = &co.AddComponent<Camera>();
      }
      Camera& oc = *overlayCamera_;
      if (!oc.GetObject().ActiveSelf()) oc.GetObject().SetActive(true);
      oc.SetOrthographic(true);
      // Half the screen height, as an orthographic size measures from the centre, so the view
      // spans exactly the screen's pixels from bottom to top.
      oc.SetOrthographicSize(screen.y * 0.5f);
      oc.SetNearClipPlane(0.1f);
      oc.SetFarClipPlane(200000.0f);
      oc.SetClearFlags(CameraClearFlags::Depth);
      // Overlays stack by sorting order in tiny steps: order 5 gives 1000.005, above order 4 at
      // 1000.004.
      oc.SetDepth(1000.0f + static_cast<float>(sortingOrder_) * 0.001f);
      oc.SetCullingMask(1u << GetObject().Layer());
      // The canvas shares its layer with the world (the game's canvases sit on the default one):
      // its camera draws the canvases and none of the world's renderers.
      oc.SetUiOnly(true);
      // Far behind the canvas plane at z = 0; with the far plane at 200000, widgets are visible
      // from about -100000 to 100000 in z.
      oc.GetTransform().SetPositionAndRotation({screen.x * 0.5f, screen.y * 0.5f, -100000.0f}, Quaternion::identity());
    }
  }
  rt.Refresh();
}

void Canvas::OnDeactivated() {
  // The camera sits on an object of its own, so it has to be switched off here; the next PlaceRoot
  // in overlay mode switches it on again.
  if (overlayCamera_) overlayCamera_->GetObject().SetActive(false);
}

void Canvas::OnDestroyed() {
  // During shutdown the engine may already be gone, and then there is nothing to ask for the
  // destruction.
  if (overlayCamera_ && Engine::HasInstance()) Engine::Instance().Destroy(overlayCamera_->GetObject());
}

// Walks depth first, parent before children, which is the drawing order: later siblings land on
// top. Alpha is passed by value, so a group affects its own subtree and not its siblings. An
// inactive object cuts off everything below it, but a nested canvas does not.
void Canvas::Collect(Object& o, float alpha, std::vector<std::pair<Graphic*, float>>& out) {
  if (!o.ActiveSelf()) return;
  // Groups are applied in a pass of their own, so a graphic listed before the group on the same
  // object still gets its alpha. Under an alpha of 0.5, a group of 0.5 gives 0.25, or 0.5 if it
  // ignores its parents.
  for (auto& c : o.Components()) {
    if (auto* g = ComponentCast<CanvasGroup>(c.get()); g && g->Enabled())
      alpha = (g->ignoreParentGroups ? 1.0f : alpha) * g->alpha;
  }
  for (auto& c : o.Components())
    if (auto* g = ComponentCast<Graphic>(c.get()); g && g->Enabled()) out.push_back({g, alpha});
  for (Object* child : o.Children()) Collect(*child, alpha, out);
}

std::vector<Graphic*> Canvas::GraphicsInOrder() {
  std::vector<std::pair<Graphic*, float>> gs;
  Collect(GetObject(), 1.0f, gs);
  std::vector<Graphic*> out;
  for (auto& [g, a] : gs) out.push_back(g);
  return out;
}

// Returns the same material object for the same base and texture, which is what lets RebuildBatch
// join neighbouring graphics into one submesh. The base material itself is never changed: the
// settings go onto a copy. A base that has its own main texture keeps it.
std::shared_ptr<Material> Canvas::MaterialFor(Graphic& g) {
  std::shared_ptr<Texture> tex = g.MainTextureShared();
  const Material* base = g.GetMaterial().get();
  for (auto& e : materialCache_)
    if (e.base == base && e.texture == tex.get()) {
      // Custom materials are copied again each time so that property changes show.
      if (base) {
        e.material->CopyPropertiesFrom(*base);
        if (!base->HasProperty("_Cull")) e.material->SetInt("_Cull", 0);
        if (!base->HasProperty("_ZWrite")) e.material->SetInt("_ZWrite", 0);
      }
      if (!base || !base->GetTexture("_MainTex")) e.material->SetTexture("_MainTex", tex);
      return e.material;
    }
  std::shared_ptr<Material> m =
      base ? std::make_shared<Material>(*base) : Material::Make("Sprites/Default", "UI/Default");
  if (!m->HasProperty("_Cull")) m->SetInt("_Cull", 0);
  if (!m->HasProperty("_ZWrite")) m->SetInt("_ZWrite", 0);
  if (!base || !base->GetTexture("_MainTex")) m->SetTexture("_MainTex", tex);
  materialCache_.push_back({base, tex.get(), m});
  return m;
}

void Canvas::RebuildBatch() {
  std::vector<std::pair<Graphic*, float>> gs;
  Collect(GetObject(), 1.0f, gs);
  drawn_.clear();
  std::vector<Vector3> verts;
  std::vector<Color> colors;
  std::vector<Vector2> uvs;
  std::vector<std::vector<int>> subs;
  std::vector<std::shared_ptr<Material>> mats;
  // Vertices are stored in the canvas's local space, because PrepareDraw supplies the canvas's
  // matrix as the model matrix.
  Matrix4x4 toCanvas = GetTransform().WorldToLocalMatrix();
  VertexHelper vh;
  int depth = 0;
  for (auto [g, alpha] : gs) {
    vh.Clear();
    g->PopulateMesh(vh);
    for (RectMask2D* m : RectMask2D::MasksAbove(g->GetObject())) m->Clip(*g, vh);
    // Recorded before the check for empty geometry, so a graphic that draws nothing still takes a
    // depth number.
    drawn_.push_back({g, depth++});
    if (vh.indices.empty()) continue;
    std::shared_ptr<Material> mat = MaterialFor(*g);
    // Compared with the last material alone: materials A, B, A make three submeshes, since joining
    // both A runs would change what draws over what.
    if (mats.empty() || mats.back() != mat) {
      mats.push_back(mat);
      subs.emplace_back();
    }
    Matrix4x4 m = toCanvas * g->GetTransform().LocalToWorldMatrix();
    Color tint = g->CanvasRendererColor();
    tint.a *= alpha;
    int base = static_cast<int>(verts.size());
    for (const UiVertex& v : vh.vertices) {
      verts.push_back(m.MultiplyPoint3x4(v.position));
      colors.push_back(v.color * tint);
      uvs.push_back(v.uv);
    }
    // Indices count from the graphic's own first vertex: after two quads base is 8, so index 2
    // becomes 10.
    for (int i : vh.indices) subs.back().push_back(base + i);
  }
  FontLibrary::FlushAtlas();
  mesh_->Clear();
  mesh_->SetVertices(verts);
  mesh_->SetColors(colors);
  mesh_->SetUV(uvs);
  // An empty canvas still gets one submesh, without triangles.
  mesh_->SetSubMeshCount(static_cast<int>(std::max<size_t>(1, subs.size())));
  for (size_t i = 0; i < subs.size(); ++i) mesh_->SetTriangles(subs[i], static_cast<int>(i));
  mesh_->RecalculateBounds();
  // Forget materials no graphic used this time (textures come and go).
  std::erase_if(materialCache_,
                [&](const CachedMaterial& e) { return std::find(mats.begin(), mats.end(), e.material) == mats.end(); });
  // Entry i is the material of submesh i, so both lists must be built together.
  materials_ = mats;
  if (auto* r = GetObject().GetComponent<CanvasRenderer>()) r->SetSharedMaterials(materials_);
}

Bounds CanvasRenderer::WorldBounds() const {
  auto* c = GetObject().GetComponent<Canvas>();
  if (!c) return Bounds();
  return TransformBounds(c->BatchMesh()->GetBounds(), GetTransform().LocalToWorldMatrix());
}

const Mesh* CanvasRenderer::PrepareDraw(const Camera& camera, Matrix4x4& model) {
  auto* c = GetObject().GetComponent<Canvas>();
  // A nested canvas draws nothing itself, as its graphics are already in the root's mesh.
  if (!c || !c->IsRootCanvas() || !c->IsActiveAndEnabled()) return nullptr;
  bool overlayCam = camera.GetObject().GetComponent<OverlayCameraMark>() != nullptr;
  switch (c->EffectiveRenderMode()) {
    case RenderMode::ScreenSpaceOverlay:
      if (&camera != c->OverlayCamera()) return nullptr;
      break;
    case RenderMode::ScreenSpaceCamera:
      if (&camera != c->WorldCamera()) return nullptr;
      break;
    case RenderMode::WorldSpace:
      // World canvases show in any camera except those made for overlays.
      if (overlayCam) return nullptr;
      break;
  }
  model = GetTransform().LocalToWorldMatrix();
  return c->BatchMesh().get();
}

namespace {

/// Folds `f` over the enabled groups from the object upward, stopping after one that ignores
/// the groups above it.
template <typename T, typename F>
T FoldGroups(const Object& o, T init, F&& f) {
  // Climbs past the canvas to the topmost object, so groups above a root canvas count here, though
  // Collect starts at the canvas.
  for (const Object* p = &o; p; p = p->Parent())
    if (auto* g = p->GetComponent<CanvasGroup>(); g && g->Enabled()) {
      init = f(init, *g);
      // Checked after the fold, so the ignoring group itself still counts: 0.5 below an ignoring
      // 0.8 gives 0.4, whatever lies above.
      if (g->ignoreParentGroups) break;
    }
  return init;
}

}  // namespace

float CanvasGroup::AlphaOf(const Object& o) {
  return FoldGroups(o, 1.0f, [](float a, const CanvasGroup& g) { return a * g.alpha; });
}

// One enabled group that refuses is enough to block; without groups the answer is true.
bool CanvasGroup::AllowsInteraction(const Object& o) {
  return FoldGroups(o, true, [](bool ok, const CanvasGroup& g) { return ok && g.interactable; });
}

bool CanvasGroup::BlocksRaycasts(const Object& o) {
  return FoldGroups(o, true, [](bool ok, const CanvasGroup& g) { return ok && g.blocksRaycasts; });
}

}  // namespace engine
