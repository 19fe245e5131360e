#pragma once
// The rectangle of a UI object: anchors on the parent's rectangle, an anchored position, a size
// delta and a pivot, on top of the object's Transform (which keeps the full 3D local rotation and
// scale, so a menu screen may swing about the vertical axis). The rectangle is in the object's
// local space, around the pivot. Changing any value re-places this object and its children at
// once; the canvas also refreshes every rectangle before it draws.
#include <array>

#include "engine/core/Event.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera;

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left, Right, Top, Bottom };

class RectTransform : public Component {
 public:
  Vector2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 v) {
    anchorMin_ = v;
    Refresh();
  }
  Vector2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 v) {
    anchorMax_ = v;
    Refresh();
  }
  /// Both anchors at once.
  void SetAnchors(Vector2 min, Vector2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    Refresh();
  }
  /// The pivot's offset from the anchors' reference point.
  Vector2 AnchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 v) {
    anchoredPosition_ = v;
    Refresh();
  }
  /// The size minus the distance between the anchors.
  Vector2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v) {
    sizeDelta_ = v;
    Refresh();
  }
  /// Normalised point of the rectangle that sits at the anchored position (and rotates about).
  Vector2 Pivot() const { return pivot_; }
  void SetPivot(Vector2 v) {
    pivot_ = v;
    Refresh();
  }
  /// Edge offsets: lower-left corner from anchorMin, upper-right corner from anchorMax.
  Vector2 OffsetMin() const;
  Vector2 OffsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);

  /// Stretch over the whole parent (anchors 0..1, no offsets).
  void Stretch();
  /// Size along one axis, keeping the anchors (the size delta changes).
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  /// Anchors to one parent edge, at `inset` from it, with that size along the edge's axis.
  void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

  /// The rectangle in local space (its origin at the pivot).
  Rect GetRect() const;
  Vector2 Size() const { return GetRect().size(); }
  /// Corners in world space: lower-left, upper-left, upper-right, lower-right.
  std::array<Vector3, 4> GetWorldCorners() const;
  std::array<Vector3, 4> GetLocalCorners() const;
  /// The world point of a normalised point of the rectangle.
  Vector3 WorldPointOf(Vector2 normalised) const;

  /// The parent's rectangle component, if the parent has one.
  RectTransform* ParentRect() const;

  /// Recomputes this rectangle and its children's from the parent's and moves the transforms.
  void Refresh();

  /// Raised (after the move) when the rectangle's size changes.
  Event<RectTransform&> sizeChanged;

  void OnActivated() override { Refresh(); }

  // --- screen points ---
  /// Where a screen point (pixels, lower-left origin) meets the rectangle's plane, in its local
  /// space. `camera` null: the screen-overlay space, where world units are screen pixels. False
  /// when the ray runs parallel to the plane or hits it from behind the camera.
  static bool ScreenPointToLocalPoint(const RectTransform& rect, Vector2 screen, const Camera* camera, Vector2& local);
  static bool ScreenPointToWorldPoint(const RectTransform& rect, Vector2 screen, const Camera* camera, Vector3& world);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const Camera* camera);

 private:
  Rect ParentLocalRect() const;
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 anchoredPosition_{0, 0};
  Vector2 sizeDelta_{100, 100};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 lastSize_{-1, -1};
  bool refreshing_ = false;
};

/// The rectangle component of an object, added when missing.
RectTransform& RectOf(Object& o);

}  // namespace engine
