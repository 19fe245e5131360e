/*
 * Moves the content by changing its anchored position, with all measuring done in the view's local
 * space. Drag and wheel handlers place the content at once, while AfterFrameTick adds spring and
 * inertia, estimates the drag velocity and reports movement. CalculateOffset is the shared edge
 * test: it tells how far a proposed position must be corrected, and the movement type decides how
 * much of that correction is applied.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/Time.h"

namespace engine {

namespace {

// A damped spring step that carries its velocity from call to call through the reference. `exp`
// approximates e^-x: with smoothTime 0.1 and dt 0.016, x is 0.32 and the factor about 0.726.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float out = target + (change + temp) * exp;
  // True when the step reached or passed the target; the value then stops there with zero velocity
  // instead of swinging back.
  if ((originalTo - current > 0.0f) == (out > originalTo)) {
    out = originalTo;
    velocity = dt > 0 ? (out - originalTo) / dt : 0.0f;
  }
  return out;
}

/// How far the content follows a drag past the edge: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
  // An overshoot of 100 in a view of 100 gives about 35.5. The result keeps the sign and stays
  // below the view's size.
  if (viewSize <= 0) return 0;
  return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
         (overStretching >= 0 ? 1.0f : -1.0f);
}

}  // namespace

RectTransform& ScrollRect::ViewRect() const { return viewport_ ? *viewport_ : RectOf(GetObject()); }

ScrollRect::Box ScrollRect::ViewBounds() const {
  engine::Rect r = ViewRect().GetRect();
  return {r.min(), r.max()};
}

ScrollRect::Box ScrollRect::ContentBounds() const {
  Box view = ViewBounds();
  if (!content_) return view;
  RectTransform& v = ViewRect();
  Vector2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector2 mx{-mn.x, -mn.y};
  // All four corners are taken, so content that is rotated or scaled against the view still gets
  // an upright box around it.
  for (const Vector3& w : content_->GetWorldCorners()) {
    Vector3 p = v.GetTransform().InverseTransformPoint(w);
    mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
    mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
  }
  // Content smaller than the view counts as view-sized, placed by its pivot.
  Vector2 size = mx - mn, centre = (mn + mx) * 0.5f, pivot = content_->Pivot();
  for (int a = 0; a < 2; ++a) {
    float excess = view.Size()[a] - size[a];
    if (excess > 0) {
      // With a view 300 high, content 100 high and pivot y 1, the centre drops by 100 and the
      // height becomes 300: the top edge stays put and the padding goes below.
      centre[a] -= excess * (pivot[a] - 0.5f);
      size[a] = view.Size()[a];
    }
  }
  return {centre - size * 0.5f, centre + size * 0.5f};
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 off{0, 0};
  if (movementType == MovementType::Unrestricted) return off;
  // The content box is at least as large as the view, so an axis can have a gap on one side only.
  // With a view of 0..100, content at -50..150 and a delta of 70, the left edge lands at 20 and
  // the offset is -20.
  Box view = ViewBounds(), c = ContentBounds();
  if (horizontal) {
    float mn = c.min.x + delta.x, mx = c.max.x + delta.x;
    if (mn > view.min.x)
      off.x = view.min.x - mn;
    else if (mx < view.max.x)
      off.x = view.max.x - mx;
  }
  if (vertical) {
    float mn = c.min.y + delta.y, mx = c.max.y + delta.y;
    if (mx < view.max.y)
      off.y = view.max.y - mx;
    else if (mn > view.min.y)
      off.y = view.min.y - mn;
  }
  return off;
}

void ScrollRect::SetContentPosition(Vector2 p) {
  if (!content_) return;
  Vector2 cur = content_->AnchoredPosition();
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  // An unchanged position is not written, since the setter re-places the content and all its
  // children.
  if (p != cur) content_->SetAnchoredPosition(p);
}

Vector2 ScrollRect::NormalizedPosition() const {
  Box view = ViewBounds(), c = ContentBounds();
  Vector2 out;
  for (int a = 0; a < 2; ++a) {
    float hidden = c.Size()[a] - view.Size()[a];
    // Content reaching 50 below a view of 100, with a height of 300, gives 50 / 200 = 0.25.
    // Content that fits has nothing hidden, and the test avoids dividing by zero.
    out[a] = hidden <= 0 ? (view.min[a] > c.min[a] ? 1.0f : 0.0f) : (view.min[a] - c.min[a]) / hidden;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  SetNormalizedAxis(p.x, 0);
  SetNormalizedAxis(p.y, 1);
}

void ScrollRect::SetNormalizedAxis(float v, int axis) {
  if (!content_) return;
  Box view = ViewBounds(), c = ContentBounds();
  float hidden = c.Size()[axis] - view.Size()[axis];
  // The inverse of NormalizedPosition: at 0.25 with 200 hidden, the content's lower edge belongs
  // 50 below the view's.
  float wantMin = view.min[axis] - v * hidden;
  Vector2 pos = content_->AnchoredPosition();
  float np = pos[axis] + wantMin - c.min[axis];
  if (std::fabs(np - pos[axis]) > 0.01f) {
    pos[axis] = np;
    content_->SetAnchoredPosition(pos);
  }
  // Otherwise leftover inertia would carry the content away from the place just set.
  velocity_[axis] = 0;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button == PointerButton::Left) velocity_ = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left || !IsActiveAndEnabled() || !content_) return;
  Vector2 local;
  if (!RectTransform::ScreenPointToLocalPoint(ViewRect(), e.position, e.pressEventCamera, local)) return;
  pointerStart_ = local;
  contentStart_ = content_->AnchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != PointerButton::Left || !content_) return;
  Vector2 local;
  if (!RectTransform::ScreenPointToLocalPoint(ViewRect(), e.position, e.pressEventCamera, local)) return;
  // Measured from where the drag began, not from the last event, so corrections at the edge do not
  // add up and the content meets the pointer again on the way back.
  Vector2 pos = contentStart_ + (local - pointerStart_);
  Vector2 off = CalculateOffset(pos - content_->AnchoredPosition());
  pos += off;
  if (movementType == MovementType::Elastic) {
    Vector2 view = ViewBounds().Size();
    // `pos` is now exactly at the edge; subtracting the damped offset lets it go past by a part of
    // the pointer's overshoot.
    for (int a = 0; a < 2; ++a)
      if (off[a] != 0) pos[a] -= RubberDelta(off[a], view[a]);
  }
  SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button == PointerButton::Left) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!IsActiveAndEnabled() || !content_) return;
  Vector2 d = e.scrollDelta;
  // The wheel's up is away from the user; moving the content down shows what is above.
  d.y = -d.y;
  // With one scroll direction, the stronger wheel axis drives it, so a sideways wheel also moves a
  // vertical list.
  if (vertical && !horizontal) {
    if (std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
    d.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
    d.y = 0;
  }
  Vector2 pos = content_->AnchoredPosition() + d * scrollSensitivity;
  if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - content_->AnchoredPosition());
  SetContentPosition(pos);
}

void ScrollRect::AfterFrameTick() {
  if (!content_) return;
  float dt = Time::UnscaledDeltaTime();
  Vector2 off = CalculateOffset({0, 0});
  if (!dragging_ && dt > 0 && (off != Vector2{0, 0} || velocity_ != Vector2{0, 0})) {
    Vector2 pos = content_->AnchoredPosition();
    for (int a = 0; a < 2; ++a) {
      // The spring takes precedence over inertia on an axis that is out of bounds, and starts from
      // the present velocity, so a fling runs smoothly into it.
      if (movementType == MovementType::Elastic && off[a] != 0) {
        float speed = velocity_[a];
        pos[a] = SmoothDamp(pos[a], pos[a] + off[a], speed, elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
        velocity_[a] = speed;
      } else if (inertia) {
        // The power makes the decay independent of frame rate: at 0.135, a speed of 1000 falls to
        // 135 after one second.
        velocity_[a] *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity_[a]) < 1) velocity_[a] = 0;
        pos[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0;
      }
    }
    if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - content_->AnchoredPosition());
    SetContentPosition(pos);
  }
  Vector2 now = content_->AnchoredPosition();
  if (dragging_ && inertia && dt > 0 && hasPrev_) {
    Vector2 v = (now - prevPosition_) / dt;
    // Blending evens out jerky pointer input; the cap at 1 keeps a long frame from overshooting
    // the measured speed. This velocity is what inertia continues with after release.
    float k = std::min(1.0f, dt * 10);
    velocity_ = velocity_ + (v - velocity_) * k;
  }
  // Comparing positions catches every cause of movement, setters included. The first tick only
  // records. A handler that moves the content causes another event on the next tick.
  if (hasPrev_ && now != prevPosition_) onValueChanged.Invoke(NormalizedPosition());
  prevPosition_ = now;
  hasPrev_ = true;
}

}  // namespace engine
