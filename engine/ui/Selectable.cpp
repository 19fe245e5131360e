/*
 * Keeps pointer and selection flags for a control, derives one visual state from them and tints
 * the target graphic to match. Event handlers change a flag and then call UpdateState, which
 * starts a transition only on a change or when told to be instant. Activated controls enter a
 * shared registry, which FindSelectable searches to move the selection in a direction. Button adds
 * a click event that fires from pointer or submit input.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {
std::vector<Selectable*>& Registry() {
  // Holds plain pointers without ownership, so an object must leave the list before it dies;
  // deactivation and the destructor both see to that.
  static std::vector<Selectable*> all;
  return all;
}
}  // namespace

const std::vector<Selectable*>& Selectable::AllSelectables() { return Registry(); }

Selectable::~Selectable() { std::erase(Registry(), this); }

void Selectable::OnBuilt() { RectOf(GetObject()); }

Graphic* Selectable::TargetGraphic() const {
  // The scene saver compares against a default made without an object: it has only its own.
  if (targetChosen_ || !HasObject()) return targetGraphic_.Get();
  return GetObject().GetComponent<Graphic>();
}

void Selectable::OnActivated() {
  auto& r = Registry();
  // Guards against a second entry when activation is repeated.
  if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
  UpdateState(true);
}

void Selectable::OnDeactivated() {
  std::erase(Registry(), this);
  // Cleared so that a control switched off while held or selected does not come back looking
  // pressed or highlighted.
  pointerInside_ = pointerDown_ = hasSelection_ = false;
  // Leave the graphic in the normal look, not caught half-way in a fade.
  UpdateState(true);
}

bool Selectable::IsInteractable() const {
  return interactable_ && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetObject());
}

SelectionState Selectable::CurrentSelectionState() const {
  // The order sets the priority: disabled hides everything else, and pressed needs the pointer
  // both down and inside. Dragging off while holding shows highlighted if the control is selected,
  // otherwise normal.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
  if (pointerInside_ || hasSelection_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::UpdateState(bool instant) {
  SelectionState s = CurrentSelectionState();
  // The first call always goes through, as nothing has been shown yet; an instant call does too,
  // so it can cut short a running fade.
  if (shownOnce_ && s == shown_ && !instant) return;
  shown_ = s;
  shownOnce_ = true;
  DoStateTransition(s, instant);
}

// Interactability also depends on canvas groups and can change without an event reaching this
// control, so the state is checked on each tick. Unchanged states return early.
void Selectable::FrameTick() { UpdateState(false); }

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  if (transition != SelectableTransition::ColorTint) return;
  Graphic* g = TargetGraphic();
  if (!g) return;
  Color c = state == SelectionState::Normal        ? colors.normalColor
            : state == SelectionState::Highlighted ? colors.highlightedColor
            : state == SelectionState::Pressed     ? colors.pressedColor
                                                   : colors.disabledColor;
  g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true, true);
}

void Selectable::Select() {
  // Only asks the event system; the hasSelection_ flag changes in OnSelect and OnDeselect. Without
  // a current event system nothing happens.
  if (EventSystem* es = EventSystem::Current()) es->SetSelectedGameObject(&GetObject());
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  UpdateState(false);
}
void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  UpdateState(false);
}
void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  // With navigation off, a press leaves the selection where it was.
  if (IsInteractable() && navigation.mode != NavigationMode::None) Select();
  pointerDown_ = true;
  UpdateState(false);
}
void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  pointerDown_ = false;
  UpdateState(false);
}
void Selectable::OnSelect(BaseEventData&) {
  hasSelection_ = true;
  UpdateState(false);
}
void Selectable::OnDeselect(BaseEventData&) {
  hasSelection_ = false;
  UpdateState(false);
}

void Selectable::Navigate(Selectable* s) {
  // With no usable neighbour the present selection stays.
  if (s && s->IsActiveAndEnabled()) s->Select();
}

void Selectable::OnMove(AxisEventData& e) {
  switch (e.moveDir) {
    case MoveDirection::Left:
      Navigate(FindSelectableOnLeft());
      break;
    case MoveDirection::Right:
      Navigate(FindSelectableOnRight());
      break;
    case MoveDirection::Up:
      Navigate(FindSelectableOnUp());
      break;
    case MoveDirection::Down:
      Navigate(FindSelectableOnDown());
      break;
    case MoveDirection::None:
      break;
  }
}

namespace {

/// The point where a ray from the rectangle's centre in `dir` leaves it.
Vector3 PointOnRectEdge(const engine::Rect& r, Vector2 dir) {
  float m = std::max(std::fabs(dir.x), std::fabs(dir.y));
  if (m <= 0) return {r.center().x, r.center().y, 0};
  // The larger component becomes 1, which reaches an edge in the rectangle's own proportions. For
  // 200 by 50, (1, 0.5) gives an offset of (100, 12.5), and (1, 1) gives the corner.
  dir = dir / m;
  return {r.center().x + r.width * 0.5f * dir.x, r.center().y + r.height * 0.5f * dir.y, 0};
}

}  // namespace

Selectable* Selectable::FindSelectable(Vector3 dir) const {
  dir = dir.Normalized();
  const Transform& t = GetTransform();
  // The edge point is worked out in local space, so the world direction is first turned back by
  // the object's rotation.
  Vector3 local = Quaternion::Inverse(t.Rotation()) * dir;
  Vector3 from = t.TransformPoint(PointOnRectEdge(RectOf(GetObject()).GetRect(), {local.x, local.y}));
  float best = -std::numeric_limits<float>::infinity();
  Selectable* pick = nullptr;
  for (Selectable* s : AllSelectables()) {
    if (s == this || !s->IsInteractable() || s->navigation.mode == NavigationMode::None) continue;
    engine::Rect r = RectOf(s->GetObject()).GetRect();
    Vector3 centre = s->GetTransform().TransformPoint({r.center().x, r.center().y, 0});
    Vector3 v = centre - from;
    float dot = Vector3::Dot(dir, v);
    // Skips what lies behind or exactly sideways, and also a centre equal to the start point,
    // which would divide by zero below.
    if (dot <= 0) continue;
    // Nearer and straighter ahead both score higher.
    float score = dot / v.SqrMagnitude();
    if (score > best) {
      best = score;
      pick = s;
    }
  }
  return pick;
}

Selectable* Selectable::FindAlong(const Ref<Selectable>& explicitTarget, NavigationMode axisMode,
                                  Vector3 localDir) const {
  // Explicit mode does not fall back to a search: an empty target means no move that way.
  if (navigation.mode == NavigationMode::Explicit) return explicitTarget.Get();
  // The direction follows the control's own rotation, so "left" on a tilted panel is the panel's
  // left. A mode for the other axis ends in null.
  if (navigation.mode == axisMode || navigation.mode == NavigationMode::Automatic)
    return FindSelectable(GetTransform().Rotation() * localDir);
  return nullptr;
}

Selectable* Selectable::FindSelectableOnLeft() const {
  return FindAlong(navigation.selectOnLeft, NavigationMode::Horizontal, Vector3::left());
}
Selectable* Selectable::FindSelectableOnRight() const {
  return FindAlong(navigation.selectOnRight, NavigationMode::Horizontal, Vector3::right());
}
Selectable* Selectable::FindSelectableOnUp() const {
  return FindAlong(navigation.selectOnUp, NavigationMode::Vertical, Vector3::up());
}
Selectable* Selectable::FindSelectableOnDown() const {
  return FindAlong(navigation.selectOnDown, NavigationMode::Vertical, Vector3::down());
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left || !IsInteractable()) return;
  // Set before the event so that handlers can read the count of this click; OnSubmit does the same
  // with 1.
  clickCount_ = e.clickCount;
  onClick.Invoke();
}

void Button::OnSubmit(BaseEventData&) {
  if (!IsInteractable()) return;
  clickCount_ = 1;
  onClick.Invoke();
}

}  // namespace engine
