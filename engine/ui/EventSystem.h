#pragma once
// The UI event system: the selected object, pointer events from the mouse and touches (enter,
// exit, down, up, click with a click count, drag, scroll) found by raycasting the canvases'
// graphics, and navigation from the keyboard and controllers (move with repeat from the
// navigation keys, the D-pad and the left stick; submit; cancel). Events come from the input
// layer (engine::Input). One per scene: EventSystem::Current().
//
// Each key press of a frame moves, submits or cancels once, in the order the keys went down,
// whether or not the key is still held when the frame samples it: at a low frame rate a tap
// lies between two samples, and "Down, Down, Return" may all arrive in one.
#include <map>
#include <vector>

#include "engine/input/KeyCode.h"

#include "engine/scene/Component.h"
#include "engine/ui/EventData.h"

namespace engine {

class Canvas;
class Graphic;

struct RaycastResult {
  Ref<Object> object;
  Ref<Graphic> graphic;
  Canvas* canvas = nullptr;  ///< valid during the call
  const Camera* eventCamera = nullptr;
};

class EventSystem : public Component {
 public:
  /// The enabled event system, or null.
  static EventSystem* Current();

  Object* CurrentSelectedGameObject() const { return selected_.Get(); }
  /// Deselects the old object and selects the new one (null: clears the selection).
  void SetSelectedGameObject(Object* o);
  void ClearSelection() { SetSelectedGameObject(nullptr); }
  /// What a first move selects when nothing is.
  Ref<Object> firstSelectedGameObject;

  bool sendNavigationEvents = true;
  /// Pixels a pointer moves before a press becomes a drag.
  float pixelDragThreshold = 10.0f;
  /// Seconds between two presses that count as one multi-click (real time for the mouse).
  float multiClickTime = 0.3f;
  /// Move repeat: the delay before the first repeat and repeats per second after it.
  float repeatDelay = 0.5f;
  float inputActionsPerSecond = 10.0f;
  /// Pointer hover selects the selectable under it.
  bool selectOnHover = false;

  /// The keys that navigate: each moves the selection (and repeats while held), submits to it
  /// or cancels it.
  struct NavigationKeys {
    std::vector<KeyCode> up{KeyCode::UpArrow, KeyCode::W};
    std::vector<KeyCode> down{KeyCode::DownArrow, KeyCode::S};
    std::vector<KeyCode> left{KeyCode::LeftArrow};
    std::vector<KeyCode> right{KeyCode::RightArrow};
    std::vector<KeyCode> submit{KeyCode::Return, KeyCode::KeypadEnter, KeyCode::Space};
    std::vector<KeyCode> cancel{KeyCode::Escape};
  };
  NavigationKeys navigationKeys;

  /// Turns the reading of input on and off (menus in transition, a dialog taking over).
  bool InputModuleEnabled() const { return moduleEnabled_; }
  void SetInputModuleEnabled(bool on);

  /// A pointer (the mouse, -1 by default) is over a UI object that takes raycasts.
  bool IsPointerOverGameObject(long long pointerId = -1) const;
  /// Every graphic under a screen point, the top one first.
  std::vector<RaycastResult> RaycastAll(Vector2 screen) const;

  /// A component that owns the keyboard (an input field being edited): no navigation then.
  Component* KeyboardOwner() const { return keyboardOwner_.Get(); }
  void SetKeyboardOwner(Component* c) { keyboardOwner_ = c; }

  /// Reads input and sends the events (runs in FrameTick).
  void Process();

  ~EventSystem() override;
  void OnActivated() override;
  void OnDeactivated() override;
  void FrameTick() override { Process(); }

 private:
  /// `time`: when the press or release happened, on the pointer's own clock (the mouse's real
  /// time, the frame time for touches): presses closer than multiClickTime count up.
  void ProcessPointer(PointerEventData& d, bool pressed, bool released, Vector2 position, double time);
  void PressPointer(PointerEventData& d, Object* over, double now);
  void ReleasePointer(PointerEventData& d, Object* over);
  void HoverChange(PointerEventData& d, Object* over);
  void ProcessDrag(PointerEventData& d);
  void ProcessNavigation();
  /// The way a navigation key moves (None for any other key).
  MoveDirection KeyDirection(KeyCode key) const;
  /// The direction the navigation keys and every controller hold now.
  Vector2 HeldDirection() const;
  void Move(MoveDirection dir, Vector2 v);
  void Submit();
  void Cancel();
  void ReleaseAll();

  Ref<Object> selected_;
  bool selecting_ = false;
  bool moduleEnabled_ = true;
  Ref<Component> keyboardOwner_;
  std::map<long long, PointerEventData> pointers_;
  PointerEventData otherButtons_[2];  // the mouse's right and middle buttons
  MoveDirection lastMove_ = MoveDirection::None;
  double nextMoveTime_ = 0;
};

}  // namespace engine
