#pragma once
// Canvases: the root of a UI tree, drawn screen-space (as an overlay above every camera, or in
// front of one camera) or placed in the world (name tags). A canvas lays out its tree, then
// batches every active graphic in sibling order into one mesh (a submesh per run of graphics
// sharing a material and texture) that its CanvasRenderer hands to the renderer.
// Also here: CanvasScaler (how canvas units map to pixels) and CanvasGroup (an alpha that
// multiplies every child, and switches for interaction and raycasts).
#include <memory>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

/// One drawn graphic of the last batch, in draw order (the raycaster walks it backwards).
struct CanvasDrawn {
  Ref<Graphic> graphic;
  int depth = 0;
};

class Canvas : public Component {
 public:
  /// The layer the overlay canvases draw on (their own camera sees only it).
  static constexpr int kUiLayer = 5;

  RenderMode GetRenderMode() const { return mode_; }
  void SetRenderMode(RenderMode m) { mode_ = m; }
  /// The mode it draws in now: a camera canvas without a live camera draws as an overlay.
  RenderMode EffectiveRenderMode() const {
    return mode_ == RenderMode::ScreenSpaceCamera && !worldCamera_ ? RenderMode::ScreenSpaceOverlay : mode_;
  }
  /// The camera a ScreenSpaceCamera canvas stands in front of; for WorldSpace, the camera pointer
  /// events are seen through (null: the main camera).
  Camera* WorldCamera() const { return worldCamera_.Get(); }
  void SetWorldCamera(Camera* c) { worldCamera_ = c; }
  /// Distance of a ScreenSpaceCamera canvas in front of its camera.
  float PlaneDistance() const { return planeDistance_; }
  void SetPlaneDistance(float d) { planeDistance_ = d; }
  /// Canvases draw and take pointer events in increasing order (overlays above everything).
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int o) { sortingOrder_ = o; }
  /// Pixels per canvas unit of a screen-space canvas (set by a CanvasScaler when present).
  float ScaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float s) { scaleFactor_ = s > 0 ? s : 1.0f; }

  bool IsRootCanvas() const;
  Canvas* RootCanvas();
  /// The camera pointer rays are cast from: null for an overlay.
  const Camera* EventCamera() const;

  /// Lays out the tree, places the root, and rebuilds the batch now.
  void UpdateCanvas();
  /// Every root canvas, now.
  static void ForceUpdateCanvases();
  /// Active root canvases in drawing order.
  static std::vector<Canvas*> RootCanvases();
  /// The size of the screen in pixels (the renderer's, else the input layer's, else 1280x720).
  static Vector2 ScreenSize();

  const std::shared_ptr<Mesh>& BatchMesh() const { return mesh_; }
  const std::vector<std::shared_ptr<Material>>& BatchMaterials() const { return materials_; }
  const std::vector<CanvasDrawn>& Drawn() const { return drawn_; }
  Camera* OverlayCamera() const { return overlayCamera_.Get(); }
  /// Every enabled graphic of the tree in drawing order (active objects only).
  std::vector<Graphic*> GraphicsInOrder();

  void OnBuilt() override;
  /// A root canvas lays itself out and rebuilds its batch after every frame that will be drawn;
  /// a headless renderer that draws nothing (see RenderSystem::DrawsFrames) skips it, and
  /// UpdateCanvas or ForceUpdateCanvases still bring it up to date on demand.
  void AfterFrameTick() override;
  void OnDeactivated() override;
  void OnDestroyed() override;

 private:
  void PlaceRoot();
  void RebuildBatch();
  void Collect(Object& o, float alpha, std::vector<std::pair<Graphic*, float>>& out);
  std::shared_ptr<Material> MaterialFor(Graphic& g);

  RenderMode mode_ = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera_;
  float planeDistance_ = 100.0f;
  int sortingOrder_ = 0;
  float scaleFactor_ = 1.0f;
  Ref<Camera> overlayCamera_;
  std::shared_ptr<Mesh> mesh_ = Mesh::Make("Canvas");
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<CanvasDrawn> drawn_;
  struct CachedMaterial {
    const Material* base;
    const Texture* texture;
    std::shared_ptr<Material> material;
  };
  std::vector<CachedMaterial> materialCache_;
};

/// Draws a root canvas's batch for the cameras that should see it.
class CanvasRenderer : public Renderer {
 public:
  Bounds WorldBounds() const override;
  const Mesh* PrepareDraw(const Camera& camera, Matrix4x4& model) override;
  bool IsUiBatch() const override { return true; }
};

/// Marks the camera an overlay canvas draws through.
class OverlayCameraMark : public Component {};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public Component {
 public:
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;
  Vector2 referenceResolution{800, 600};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  /// 0 matches the width, 1 the height, in between a blend on a log scale.
  float matchWidthOrHeight = 0.0f;
  /// Pixels per canvas unit for a screen of that size.
  float ScaleFor(Vector2 screen) const;
};

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  /// Stops the groups above from applying to this subtree.
  bool ignoreParentGroups = false;

  /// Product of the alphas of the groups on the object and above it.
  static float AlphaOf(const Object& o);
  static bool AllowsInteraction(const Object& o);
  static bool BlocksRaycasts(const Object& o);
};

}  // namespace engine
