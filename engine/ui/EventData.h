#pragma once
// What the event system hands to the UI objects it talks to: the event data of pointers, moves
// and plain events, the handler interfaces a component implements to receive them, and the
// dispatch helpers (to one object, or to the first object up the hierarchy that handles it).
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace engine {

class Camera;

class BaseEventData {
 public:
  virtual ~BaseEventData() = default;
  bool used = false;
  void Use() { used = true; }
};

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

class PointerEventData : public BaseEventData {
 public:
  /// The mouse is -1; touches their finger id.
  long long pointerId = -1;
  PointerButton button = PointerButton::Left;
  Vector2 position, delta, pressPosition, scrollDelta;
  int clickCount = 0;
  double clickTime = -1000;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  Ref<Object> pointerEnter;     ///< what the pointer is over
  Ref<Object> pointerPress;     ///< what took the press (a down or click handler)
  Ref<Object> rawPointerPress;  ///< what was hit at the press
  Ref<Object> lastPress;        ///< the previous press target (click counting)
  Ref<Object> pointerDrag;      ///< what takes the drag
  std::vector<Ref<Object>> hovered;
  /// The camera the hit canvas sees pointer events through (null for an overlay); valid during
  /// the call only.
  const Camera* enterEventCamera = nullptr;
  const Camera* pressEventCamera = nullptr;
  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

enum class MoveDirection { Left, Up, Right, Down, None };

class AxisEventData : public BaseEventData {
 public:
  MoveDirection moveDir = MoveDirection::None;
  Vector2 moveVector;
};

// --- handler interfaces ---
struct IPointerEnterHandler {
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData&) = 0;
};
struct IPointerExitHandler {
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData&) = 0;
};
struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData&) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData&) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData&) = 0;
};
struct IInitializePotentialDragHandler {
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData&) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData&) = 0;
};
struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData&) = 0;
};
struct IScrollHandler {
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData&) = 0;
};
struct ISelectHandler {
  virtual ~ISelectHandler() = default;
  virtual void OnSelect(BaseEventData&) = 0;
};
struct IDeselectHandler {
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect(BaseEventData&) = 0;
};
struct ISubmitHandler {
  virtual ~ISubmitHandler() = default;
  virtual void OnSubmit(BaseEventData&) = 0;
};
struct ICancelHandler {
  virtual ~ICancelHandler() = default;
  virtual void OnCancel(BaseEventData&) = 0;
};
struct IMoveHandler {
  virtual ~IMoveHandler() = default;
  virtual void OnMove(AxisEventData&) = 0;
};

namespace ExecuteEvents {

/// Calls `f` on every active and enabled component of `o` implementing `I`; true when there was one.
template <typename I, typename F>
bool Execute(Object* o, F&& f) {
  if (!o || o->IsDestroyed()) return false;
  std::vector<Ref<Component>> targets;
  for (auto& c : o->Components())
    if (ComponentCast<I>(c.get()) && c->IsActiveAndEnabled()) targets.emplace_back(c.get());
  for (auto& t : targets)
    if (Component* c = t.Get()) f(*ComponentCast<I>(c));
  return !targets.empty();
}

/// The first object from `o` upward with an active and enabled component implementing `I`.
template <typename I>
Object* GetEventHandler(Object* o) {
  for (; o; o = o->Parent())
    for (auto& c : o->Components())
      if (ComponentCast<I>(c.get()) && c->IsActiveAndEnabled()) return o;
  return nullptr;
}

/// Execute on GetEventHandler<I>(o); returns the object that handled it.
template <typename I, typename F>
Object* ExecuteHierarchy(Object* o, F&& f) {
  Object* h = GetEventHandler<I>(o);
  if (h) Execute<I>(h, f);
  return h;
}

}  // namespace ExecuteEvents

}  // namespace engine
