/*
 * Turns the frame's mouse, touch, keyboard and controller input into handler calls on UI objects.
 * Process handles pointers first: a position is raycast against the root canvases, and the topmost
 * hit drives press, hover, drag and release in that order. ProcessNavigation then turns keys and
 * controllers into moves, submits and cancels on the selected object. Pointer state is kept
 * between frames, so a press, its drag and its click can span many calls. The selection joins the
 * two halves, since presses and hovers change what the keys act on.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

namespace {

// Cached answer of Current. OnDeactivated and the destructor clear it when it points at them, so
// it does not outlive its object.
EventSystem* g_current = nullptr;

double Now() { return Engine::HasInstance() ? Engine::Instance().UnscaledTime() : 0.0; }

// Relies on RaycastAll listing the frontmost hit first; null when nothing was hit.
Object* Top(const std::vector<RaycastResult>& hits) { return hits.empty() ? nullptr : hits.front().object.Get(); }

}  // namespace

// The cached system wins while it is active and enabled. Otherwise the first enabled one found
// takes over the cache, so the search is not repeated on the next call.
EventSystem* EventSystem::Current() {
  if (g_current && g_current->IsActiveAndEnabled()) return g_current;
  if (!Engine::HasInstance()) return nullptr;
  for (EventSystem* e : Engine::Instance().FindObjectsOfType<EventSystem>())
    if (e->Enabled()) return g_current = e;
  return nullptr;
}

EventSystem::~EventSystem() {
  if (g_current == this) g_current = nullptr;
}

void EventSystem::OnActivated() { g_current = this; }

void EventSystem::OnDeactivated() {
  ReleaseAll();
  if (g_current == this) g_current = nullptr;
}

void EventSystem::SetInputModuleEnabled(bool on) {
  if (moduleEnabled_ == on) return;
  moduleEnabled_ = on;
  // Process returns at once while the module is off, so a later button release would go unseen;
  // pointers have to let go here.
  if (!on) ReleaseAll();
}

void EventSystem::ReleaseAll() {
  // Pointers that were down or over something let go cleanly, so no widget stays pressed.
  for (auto& [id, d] : pointers_) {
    // A null target sends the up and end-drag events but no click, because no click handler can be
    // found under it.
    if (d.pointerPress || d.pointerDrag) ReleasePointer(d, nullptr);
    HoverChange(d, nullptr);
  }
  pointers_.clear();
  for (PointerEventData& bd : otherButtons_)
    if (bd.pointerPress || bd.pointerDrag) ReleasePointer(bd, nullptr);
  // A direction still held when input resumes then counts as a new push.
  lastMove_ = MoveDirection::None;
}

// The deselect handler runs while selected_ still names the old object, the select handler once it
// names the new one. Null clears the selection, as Execute ignores a null object.
void EventSystem::SetSelectedGameObject(Object* o) {
  if (selecting_) return;  // a select or deselect handler asked again: the first one wins
  if (o == selected_.Get()) return;
  selecting_ = true;
  BaseEventData e;
  ExecuteEvents::Execute<IDeselectHandler>(selected_.Get(), [&](IDeselectHandler& h) { h.OnDeselect(e); });
  selected_ = o;
  ExecuteEvents::Execute<ISelectHandler>(o, [&](ISelectHandler& h) { h.OnSelect(e); });
  selecting_ = false;
}

// Both lists come in drawing order and are walked backwards, so hits run from front to back. With
// canvases A then B, each drawing graphics 1 then 2, the order is B2, B1, A2, A1.
std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) const {
  std::vector<RaycastResult> out;
  auto canvases = Canvas::RootCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* c = *it;
    const Camera* cam = c->EventCamera();
    // A null camera is valid for an overlay only; a world canvas with no camera to be seen through
    // cannot be hit.
    if (c->EffectiveRenderMode() != RenderMode::ScreenSpaceOverlay && !cam) continue;
    if (cam && !cam->PixelRect().Contains(screen)) continue;
    auto gs = c->GraphicsInOrder();
    for (auto g = gs.rbegin(); g != gs.rend(); ++g) {
      Graphic* gr = *g;
      if (!gr->RaycastTarget() || !gr->IsActiveAndEnabled()) continue;
      if (!CanvasGroup::BlocksRaycasts(gr->GetObject())) continue;
      if (!gr->Raycast(screen, cam)) continue;
      auto masks = RectMask2D::MasksAbove(gr->GetObject());
      // The point must lie inside every mask above the graphic, so nested masks act as their
      // intersection.
      if (std::any_of(masks.begin(), masks.end(), [&](RectMask2D* m) { return !m->Contains(screen, cam); })) continue;
      out.push_back({&gr->GetObject(), gr, c, cam});
    }
  }
  return out;
}

bool EventSystem::IsPointerOverGameObject(long long pointerId) const {
  // Looked up with find, so asking about an unknown pointer adds no entry. A finger that has
  // lifted reads as over nothing, since its entry is erased.
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.pointerEnter;
}

// The hovered list holds the hit object and all its ancestors, innermost first, and only the
// difference between old and new chains gets events. Going from icon, button, panel to label,
// panel exits icon and button and enters label; the panel hears nothing.
void EventSystem::HoverChange(PointerEventData& d, Object* over) {
  // Exit what is no longer under the pointer (inner first), enter what newly is (outer first).
  std::vector<Object*> now;
  for (Object* o = over; o; o = o->Parent()) now.push_back(o);
  // A copy, because hovered is cleared below while the enter loop still compares against the old
  // chain.
  std::vector<Ref<Object>> old = d.hovered;
  for (auto& r : old) {
    Object* o = r.Get();
    if (o && std::find(now.begin(), now.end(), o) == now.end())
      ExecuteEvents::Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
  }
  // Exit handlers still see the previous pointerEnter; enter handlers see the new one.
  d.pointerEnter = over;
  d.hovered.clear();
  for (auto it = now.rbegin(); it != now.rend(); ++it) {
    Object* o = *it;
    bool was = std::any_of(old.begin(), old.end(), [&](const Ref<Object>& r) { return r.Get() == o; });
    if (!was) ExecuteEvents::Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
  }
  for (Object* o : now) d.hovered.emplace_back(o);
  // Only a pointer that moved takes the focus: one resting over a widget would otherwise take it
  // back every frame and the keyboard or pad could never move it away.
  if (selectOnHover && over && (d.delta.x != 0 || d.delta.y != 0)) {
    Object* sel = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
    if (sel && sel != selected_.Get()) SetSelectedGameObject(sel);
  }
}

void EventSystem::PressPointer(PointerEventData& d, Object* over, double now) {
  d.eligibleForClick = true;
  // ProcessPointer calls HoverChange right after the press. A zero delta keeps that call from
  // treating the press as a movement and taking the focus.
  d.delta = {0, 0};
  d.dragging = false;
  d.useDragThreshold = true;
  d.pressPosition = d.position;
  d.pressEventCamera = d.enterEventCamera;
  // Pressing outside the selection clears it; a selectable selects itself on its down event.
  if (ExecuteEvents::GetEventHandler<ISelectHandler>(over) != selected_.Get()) SetSelectedGameObject(nullptr);
  Object* pressed =
      ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  // An object that handles clicks but not downs still takes the press, or its release could not
  // match it and click.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  // Counts repeated presses on one target. If multiClickTime were 0.3, presses at 10.0 and 10.2
  // would count 1 and 2, and one at 10.6 would start again at 1. A press on nothing counts as 1.
  if (pressed && pressed == d.lastPress.Get() && now - d.clickTime < multiClickTime)
    ++d.clickCount;
  else
    d.clickCount = 1;
  d.clickTime = now;
  d.pointerPress = pressed;
  d.lastPress = pressed;
  d.rawPointerPress = over;
  // Searched separately from the press target, so a button may take the press while an ancestor
  // takes the drag.
  d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
  // useDragThreshold was set to true above, so a handler can turn it off here for this press
  // alone.
  if (d.pointerDrag)
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        d.pointerDrag.Get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

// Sends up, then click, then end drag. The click needs the release to resolve to the same object
// as the press: pressing a button's icon and releasing on its label both climb to the button.
// pointerPress stays set during the up and click handlers, and pointerDrag during the end-drag
// handler.
void EventSystem::ReleasePointer(PointerEventData& d, Object* over) {
  ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  Object* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  if (d.pointerPress && d.pointerPress.Get() == clickHandler && d.eligibleForClick)
    ExecuteEvents::Execute<IPointerClickHandler>(clickHandler, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  d.eligibleForClick = false;
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  if (d.pointerDrag && d.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  d.dragging = false;
  d.pointerDrag = nullptr;
}

void EventSystem::ProcessDrag(PointerEventData& d) {
  if (!d.pointerDrag || !d.IsPointerMoving()) return;
  if (!d.dragging) {
    // Measured from the press position, so slow movement adds up over frames. Squares are compared
    // to spare a root: with a threshold of 10, a move of (6, 8) gives 100 and starts the drag.
    Vector2 moved = d.pressPosition - d.position;
    if (!d.useDragThreshold || moved.x * moved.x + moved.y * moved.y >= pixelDragThreshold * pixelDragThreshold) {
      ExecuteEvents::Execute<IBeginDragHandler>(d.pointerDrag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
      d.dragging = true;
    }
  }
  if (!d.dragging) return;
  // Once dragging, the press no longer ends in a click on what was pressed.
  if (d.pointerPress && d.pointerPress != d.pointerDrag) {
    // The pressed object gets its up event now because ReleasePointer will find no press left to
    // end. When one object takes both press and drag, this is skipped and it can still be clicked.
    ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
  }
  ExecuteEvents::Execute<IDragHandler>(d.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

// The order matters: the camera is set before PressPointer copies it, and hover is updated before
// a release so that click handlers see the current pointerEnter.
void EventSystem::ProcessPointer(PointerEventData& d, bool pressed, bool released, Vector2 position, double time) {
  d.delta = position - d.position;
  d.position = position;
  auto hits = RaycastAll(position);
  Object* over = Top(hits);
  d.enterEventCamera = hits.empty() ? nullptr : hits.front().eventCamera;
  if (pressed) PressPointer(d, over, time);
  HoverChange(d, over);
  if (!pressed) ProcessDrag(d);
  if (released) ReleasePointer(d, over);
}

void EventSystem::Process() {
  if (!moduleEnabled_ || !Input::HasInstance()) return;
  Input& in = Input::Instance();
  // The mouse, while it is a pointer (not the keyboard-and-mouse controller of play).
  if (in.MouseIsPointer()) {
    const Mouse& m = in.GetMouse();
    auto& d = pointers_[-1];
    d.pointerId = -1;
    // A new entry starts at (0, 0). Without this, a mouse at (400, 300) would report a delta of
    // that size and seem to have moved.
    bool first = d.hovered.empty() && !d.pointerEnter && d.position == Vector2{0, 0};
    if (first) d.position = m.Position();
    // Each press and release of the left button in its turn, where and when it happened: a
    // double click inside one long frame is still two clicks, and its interval is real time.
    for (const MouseButtonPress& ev : m.ButtonEvents())
      if (ev.button == MouseButton::Left) ProcessPointer(d, ev.down, !ev.down, ev.position, ev.time);
    // Runs even without button events, to bring hover and drag up to the present position.
    ProcessPointer(d, false, false, m.Position(), Mouse::RealTime());
    // The right and middle buttons press, drag and click what the pointer is over.
    for (int b = 0; b < 2; ++b) {
      PointerEventData& bd = otherButtons_[b];
      MouseButton mb = b == 0 ? MouseButton::Right : MouseButton::Middle;
      bd.pointerId = -1;
      bd.button = b == 0 ? PointerButton::Right : PointerButton::Middle;
      bool down = m.GetButtonDown(mb), up = m.GetButtonUp(mb);
      bd.delta = m.Position() - bd.position;
      bd.position = m.Position();
      // Borrows the hit found for the left button, so this must follow ProcessPointer. These
      // buttons cast no ray and send no hover events of their own.
      bd.pointerEnter = d.pointerEnter;
      bd.enterEventCamera = d.enterEventCamera;
      if (down)
        PressPointer(bd, d.pointerEnter.Get(), Mouse::RealTime());
      else
        ProcessDrag(bd);
      if (up) ReleasePointer(bd, d.pointerEnter.Get());
    }
    Vector2 wheel = m.ScrollDelta();
    if (wheel.x != 0 || wheel.y != 0) {
      d.scrollDelta = wheel;
      ExecuteEvents::ExecuteHierarchy<IScrollHandler>(d.pointerEnter.Get(), [&](IScrollHandler& h) { h.OnScroll(d); });
      d.scrollDelta = {0, 0};
    }
  }
  // Touches (the mouse standing in for a touch is already handled above).
  for (const Touch& t : in.AllTouches()) {
    if (t.fingerId == Touches::kMouseFingerId) continue;
    auto& d = pointers_[t.fingerId];
    d.pointerId = t.fingerId;
    bool began = t.phase == TouchPhase::Began;
    bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    // Makes the first delta zero, since a new finger has no earlier position to move from.
    if (began) d.position = t.position;
    ProcessPointer(d, began, ended, t.position, Now());
    if (ended) {
      // A lifted finger is over nothing, so exit events go out before its state is erased.
      HoverChange(d, nullptr);
      pointers_.erase(t.fingerId);
    }
  }
  ProcessNavigation();
}

namespace {

bool Contains(const std::vector<KeyCode>& keys, KeyCode k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); }

bool AnyHeld(const Input& in, const std::vector<KeyCode>& keys) {
  return std::any_of(keys.begin(), keys.end(), [&](KeyCode k) { return in.GetKey(k); });
}

// The larger axis wins and a tie goes to the vertical: (0.8, -0.6) is Right, (1, 1) is Up.
MoveDirection DirectionOf(Vector2 v) {
  if (v.x == 0 && v.y == 0) return MoveDirection::None;
  if (std::fabs(v.x) > std::fabs(v.y)) return v.x > 0 ? MoveDirection::Right : MoveDirection::Left;
  return v.y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

Vector2 UnitOf(MoveDirection d) {
  switch (d) {
    case MoveDirection::Left: return {-1, 0};
    case MoveDirection::Right: return {1, 0};
    case MoveDirection::Up: return {0, 1};
    case MoveDirection::Down: return {0, -1};
    case MoveDirection::None: break;
  }
  return {0, 0};
}

/// The attached controllers and the active device (a virtual one while it is active).
std::vector<InputDevice*> Controllers(const Input& in) {
  std::vector<InputDevice*> devices;
  for (auto& dv : in.Devices()) devices.push_back(dv.get());
  // Added only when absent, or HeldDirection would sum the same device twice.
  if (std::find(devices.begin(), devices.end(), &in.ActiveDevice()) == devices.end())
    devices.push_back(&in.ActiveDevice());
  return devices;
}

}  // namespace

MoveDirection EventSystem::KeyDirection(KeyCode key) const {
  const NavigationKeys& k = navigationKeys;
  if (Contains(k.up, key)) return MoveDirection::Up;
  if (Contains(k.down, key)) return MoveDirection::Down;
  if (Contains(k.left, key)) return MoveDirection::Left;
  if (Contains(k.right, key)) return MoveDirection::Right;
  return MoveDirection::None;
}

// Sums all sources, so opposite keys cancel and the result may be longer than 1: a right key with
// a stick at 0.8 gives 1.8. Stick axes below 0.5 are ignored one by one, so (0.4, 0.9) adds only
// to y.
Vector2 EventSystem::HeldDirection() const {
  const Input& in = Input::Instance();
  const NavigationKeys& k = navigationKeys;
  Vector2 v{0, 0};
  if (AnyHeld(in, k.left)) v.x -= 1;
  if (AnyHeld(in, k.right)) v.x += 1;
  if (AnyHeld(in, k.up)) v.y += 1;
  if (AnyHeld(in, k.down)) v.y -= 1;
  for (InputDevice* dv : Controllers(in)) {
    if (dv->GetControl(InputControlType::DPadLeft).IsPressed()) v.x -= 1;
    if (dv->GetControl(InputControlType::DPadRight).IsPressed()) v.x += 1;
    if (dv->GetControl(InputControlType::DPadUp).IsPressed()) v.y += 1;
    if (dv->GetControl(InputControlType::DPadDown).IsPressed()) v.y -= 1;
    Vector2 s = dv->LeftStick();
    if (std::fabs(s.x) >= 0.5f) v.x += s.x;
    if (std::fabs(s.y) >= 0.5f) v.y += s.y;
  }
  return v;
}

void EventSystem::Move(MoveDirection dir, Vector2 v) {
  // With nothing selected, the first move only picks the starting object; the next one moves from
  // it.
  if (!selected_ && firstSelectedGameObject) {
    SetSelectedGameObject(firstSelectedGameObject.Get());
    return;
  }
  AxisEventData e;
  e.moveDir = dir;
  e.moveVector = v;
  ExecuteEvents::Execute<IMoveHandler>(selected_.Get(), [&](IMoveHandler& h) { h.OnMove(e); });
}

void EventSystem::Submit() {
  BaseEventData e;
  ExecuteEvents::Execute<ISubmitHandler>(selected_.Get(), [&](ISubmitHandler& h) { h.OnSubmit(e); });
}

void EventSystem::Cancel() {
  BaseEventData e;
  ExecuteEvents::Execute<ICancelHandler>(selected_.Get(), [&](ICancelHandler& h) { h.OnCancel(e); });
}

void EventSystem::ProcessNavigation() {
  if (!sendNavigationEvents || keyboardOwner_) {
    lastMove_ = MoveDirection::None;
    return;
  }
  const Input& in = Input::Instance();
  // The frame's key presses first, each in its turn. A handler may give the keyboard to a text
  // field (a submit that opens one): the keys after that are the field's.
  bool stepped = false;
  for (const KeyPress& p : in.GetKeyboard().KeyPresses()) {
    if (keyboardOwner_ || !sendNavigationEvents) return;
    if (const MoveDirection d = KeyDirection(p.key); d != MoveDirection::None) {
      Move(d, UnitOf(d));
      stepped = true;
    } else if (Contains(navigationKeys.submit, p.key)) {
      Submit();
    } else if (Contains(navigationKeys.cancel, p.key)) {
      Cancel();
    }
  }
  if (keyboardOwner_ || !sendNavigationEvents) return;
  // A D-pad press steps the same way (a press and release, or two, may lie between frames).
  for (InputDevice* dv : Controllers(in))
    for (auto [control, d] : {std::pair{InputControlType::DPadUp, MoveDirection::Up},
                              std::pair{InputControlType::DPadDown, MoveDirection::Down},
                              std::pair{InputControlType::DPadLeft, MoveDirection::Left},
                              std::pair{InputControlType::DPadRight, MoveDirection::Right}})
      if (dv->GetControl(control).WasPressed()) {
        Move(d, UnitOf(d));
        stepped = true;
      }
  // Then what is held: a stick's first push, and the repeat of a held key, button or push.
  const Vector2 v = HeldDirection();
  const MoveDirection dir = DirectionOf(v);
  // A new direction fires at once, then repeats after the delay. With repeatDelay 0.5 and 10
  // actions per second, a push at 1.0 repeats at about 1.5, 1.6 and 1.7, as frames allow.
  const double now = Now();
  bool fire = false;
  if (stepped) {
    // What was pressed this frame has stepped already; held on, it repeats after the delay.
    nextMoveTime_ = now + repeatDelay;
  } else if (dir != MoveDirection::None && dir != lastMove_) {
    fire = true;
    nextMoveTime_ = now + repeatDelay;
  } else if (dir != MoveDirection::None && now >= nextMoveTime_) {
    fire = true;
    // The floor keeps a rate of zero from dividing by zero; the longest interval is then 100
    // seconds.
    nextMoveTime_ = now + 1.0 / std::max(0.01f, inputActionsPerSecond);
  }
  // Stored even after a step, so a key held into the next frame is not taken for a new push.
  lastMove_ = dir;
  if (fire) Move(dir, v);
  // Gathered over all controllers first, so two pads pressing in one frame submit once. These run
  // after the moves and so act on the selection those left.
  bool submit = false, cancel = false;
  for (InputDevice* dv : Controllers(in)) {
    submit = submit || dv->GetControl(InputControlType::Action1).WasPressed();
    cancel = cancel || dv->GetControl(InputControlType::Action2).WasPressed();
  }
  if (submit) Submit();
  if (cancel) Cancel();
}

}  // namespace engine
