/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle and a local position,
 * and maps screen points onto it. The rectangle is computed on demand from the parent's, while the
 * position is stored in the Transform. The setters here therefore end in Refresh, which updates
 * the position, carries on to the children and reports a changed size.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Adds the component when it is missing, so a call can change the object.
RectTransform& RectOf(Object& o) {
  if (auto* r = o.GetComponent<RectTransform>()) return *r;
  return o.AddComponent<RectTransform>();
}

// Looks at the direct parent alone: a parent without a rectangle breaks the chain, and anchors
// then see an empty one.
RectTransform* RectTransform::ParentRect() const {
  Object* p = GetObject().Parent();
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentLocalRect() const {
  if (RectTransform* p = ParentRect()) return p->GetRect();
  // A rectangle at the top: the canvas decides its size through the size delta, so the anchors
  // see an empty parent.
  return Rect(0, 0, 0, 0);
}

// The size delta adds to the span between the anchors: anchors 0 and 1 in a parent 400 wide with a
// delta of -20 give 380. The origin is the pivot, so a pivot of 0.5 puts the left edge at -190.
Rect RectTransform::GetRect() const {
  Rect pr = ParentLocalRect();
  float w = (anchorMax_.x - anchorMin_.x) * pr.width + sizeDelta_.x;
  float h = (anchorMax_.y - anchorMin_.y) * pr.height + sizeDelta_.y;
  return Rect(-pivot_.x * w, -pivot_.y * h, w, h);
}

Vector2 RectTransform::OffsetMin() const {
  return anchoredPosition_ - Vector2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y};
}
Vector2 RectTransform::OffsetMax() const {
  return anchoredPosition_ + Vector2{sizeDelta_.x * (1 - pivot_.x), sizeDelta_.y * (1 - pivot_.y)};
}
// Moves the lower-left corner and leaves the upper-right where it was. With position 10, size 100
// and pivot 0.5 the offsets are -40 and 60; setting the minimum to -20 gives size 80 and position
// 20, and the maximum is still 60.
void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 off = v - OffsetMin();
  sizeDelta_ -= off;
  anchoredPosition_ += Vector2{off.x * (1 - pivot_.x), off.y * (1 - pivot_.y)};
  Refresh();
}
void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 off = v - OffsetMax();
  sizeDelta_ += off;
  anchoredPosition_ += Vector2{off.x * pivot_.x, off.y * pivot_.y};
  Refresh();
}

void RectTransform::Stretch() {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  sizeDelta_ = {0, 0};
  anchoredPosition_ = {0, 0};
  Refresh();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  int a = static_cast<int>(axis);
  Rect pr = ParentLocalRect();
  float parent = a == 0 ? pr.width : pr.height;
  // Solves GetRect for the delta: 300 wanted in a parent of 400 with anchors 0 and 1 stores -100.
  // A later change of the parent's width changes the result again.
  sizeDelta_[a] = size - parent * (anchorMax_[a] - anchorMin_[a]);
  Refresh();
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
  int a = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
  bool end = edge == RectEdge::Top || edge == RectEdge::Right;
  float anchor = end ? 1.0f : 0.0f;
  anchorMin_[a] = anchor;
  anchorMax_[a] = anchor;
  sizeDelta_[a] = size;
  // Measured from the edge to the pivot: from the top, inset 10, size 40 and pivot 0.5 give -10 -
  // 20 = -30.
  anchoredPosition_[a] = end ? -inset - size * (1 - pivot_[a]) : inset + size * pivot_[a];
  Refresh();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  Rect r = GetRect();
  return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
          Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  auto c = GetLocalCorners();
  for (auto& p : c) p = GetTransform().TransformPoint(p);
  return c;
}

Vector3 RectTransform::WorldPointOf(Vector2 n) const {
  Rect r = GetRect();
  return GetTransform().TransformPoint({r.x + r.width * n.x, r.y + r.height * n.y, 0});
}

void RectTransform::Refresh() {
  // Stops re-entry. A child's sizeChanged fires while this flag is set, so a listener that alters
  // this rectangle stores the values, but they aren't applied until a later Refresh.
  if (refreshing_) return;
  refreshing_ = true;
  Rect pr = ParentLocalRect();
  // Without a parent rectangle the local position is left as it is.
  if (ParentRect()) {
    // The anchors' reference point in the parent's space, then the pivot's offset from it.
    float ax0 = pr.x + anchorMin_.x * pr.width, ax1 = pr.x + anchorMax_.x * pr.width;
    float ay0 = pr.y + anchorMin_.y * pr.height, ay1 = pr.y + anchorMax_.y * pr.height;
    float x = ax0 + anchoredPosition_.x + (ax1 - ax0) * pivot_.x;
    float y = ay0 + anchoredPosition_.y + (ay1 - ay0) * pivot_.y;
    Vector3 lp = GetTransform().LocalPosition();
    if (lp.x != x || lp.y != y) GetTransform().SetLocalPosition({x, y, lp.z});
  }
  Vector2 size = GetRect().size();
  bool changed = size != lastSize_;
  lastSize_ = size;
  for (Object* c : GetObject().Children())
    if (auto* r = c->GetComponent<RectTransform>()) r->Refresh();
  refreshing_ = false;
  // Raised after the children are settled and the flag is cleared, so a listener may resize this
  // rectangle again.
  if (changed) sizeChanged.Invoke(*this);
}

bool RectTransform::ScreenPointToWorldPoint(const RectTransform& rect, Vector2 screen, const Camera* camera,
                                            Vector3& world) {
  Vector3 origin, dir;
  if (camera) {
    Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
    origin = ray.origin;
    dir = ray.direction;
  } else {
    // With no camera, screen coordinates are taken as world x and y, and the ray runs along z.
    origin = {screen.x, screen.y, -100000.0f};
    dir = {0, 0, 1};
  }
  const Transform& t = rect.GetTransform();
  Vector3 n = t.Rotation() * Vector3::forward();
  Vector3 p0 = t.Position();
  float denom = Vector3::Dot(n, dir);
  // A plane seen edge-on has no usable hit, and one behind the ray's origin is rejected below;
  // world stays untouched in both cases.
  if (std::fabs(denom) < 1e-6f) return false;
  float d = Vector3::Dot(p0 - origin, n) / denom;
  if (d < 0) return false;
  world = origin + dir * d;
  return true;
}

bool RectTransform::ScreenPointToLocalPoint(const RectTransform& rect, Vector2 screen, const Camera* camera,
                                            Vector2& local) {
  Vector3 w;
  if (!ScreenPointToWorldPoint(rect, screen, camera, w)) return false;
  Vector3 l = rect.GetTransform().InverseTransformPoint(w);
  local = {l.x, l.y};
  return true;
}

bool RectTransform::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const Camera* camera) {
  Vector2 local;
  if (!ScreenPointToLocalPoint(rect, screen, camera, local)) return false;
  Rect r = rect.GetRect();
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace engine
