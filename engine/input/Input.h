#pragma once
// The input layer: keyboard, mouse, raw multi-touch, game controllers (through SDL's controller
// layer), the two virtual controllers, the active device and every live action set.
//
// The window side forwards every platform event to ProcessEvent (an SDL_Event passed as an
// opaque pointer, so callers need not include SDL); events are gathered and become visible at the
// next sample. Controllers, the virtual controllers and the action sets are sampled once per
// rendered frame while menus run and once per physics step in play (InputUpdateMode).
//
// Keyboard, mouse and touches keep two views, one sampled at the start of every rendered frame
// and one at the start of every physics step (InputSystem drives both). A query made inside a
// physics step reads the step view, any other the frame view, so "went down" is true in exactly
// one frame for frame code and in exactly one step for step code, whatever the frame rate.
//
// On a desktop with no game controller attached, keyboard and mouse feed a virtual controller
// during play (movement keys the left stick, mouse motion the right stick, the left and right
// mouse buttons the two triggers, Space the first action button), so the figure is steered
// through the same controller path as with a pad. While that feed runs, the mouse is not a
// pointer: it neither counts as a touch nor as a primary pointer press.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/InputDevice.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touches.h"

namespace engine {

class InputActionSet;
class TouchControls;

enum class InputUpdateMode { Frame, PhysicsStep };
/// Which view of keyboard, mouse and touches a query reads.
enum class InputClock { Frame = 0, Step = 1 };

/// Which keys drive the keyboard-and-mouse controller, and how strongly the mouse moves its
/// right stick.
struct KeyboardMouseFeed {
  bool enabled = true;
  KeyCode forward = KeyCode::W, back = KeyCode::S, left = KeyCode::A, right = KeyCode::D;
  KeyCode forwardAlt = KeyCode::UpArrow, backAlt = KeyCode::DownArrow;
  KeyCode leftAlt = KeyCode::LeftArrow, rightAlt = KeyCode::RightArrow;
  KeyCode jump = KeyCode::Space;
  /// Right-stick deflection per pixel of mouse motion in one sample (clamped to 1).
  float mouseStickPerPixel = 0.05f;
  /// Hold the pointer in the window (relative mouse mode) while the feed runs, so that looking
  /// around does not stop at the window's edge. Needs a window.
  bool captureMouse = true;
};

class Input {
 public:
  /// With `usePlatform` the SDL event and game-controller subsystems are started (and stopped
  /// again on destruction); without, only injected state is seen (pure unit tests).
  explicit Input(bool usePlatform = true);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  /// The live input layer; throws when there is none.
  static Input& Instance();
  static bool HasInstance();

  // --- platform events ---
  /// One SDL_Event (pointer to it). Unknown kinds are ignored.
  void ProcessEvent(const void* sdlEvent);
  /// Pumps SDL's queue and processes every event (headless runs and tests; the window side
  /// normally pumps and forwards).
  void PollPlatformEvents();
  bool PlatformAvailable() const { return platform_; }

  // --- sampling ---
  /// One sample of everything: both views of keyboard, mouse and touches, then the devices, the
  /// feeds and every action set (tests and tools that drive input by hand).
  void Update();
  /// Start of a rendered frame: the frame view, and the devices in menu mode.
  void SampleFrame();
  /// Start of a physics step: the step view, and the devices in play mode.
  void SampleStep();
  /// The view queries read now: the step view inside a physics step, else the frame view.
  InputClock CurrentClock() const;
  /// Samples so far; the tick of the present sample.
  uint64_t Tick() const { return tick_; }
  InputUpdateMode UpdateMode() const { return mode_; }
  /// Switches between per-frame and per-step sampling; the state is then cleared, sampled once
  /// and its edges reset, so nothing held across the switch reads as a fresh press.
  void SetUpdateMode(InputUpdateMode mode);
  /// Forgets every pressed/released edge and pending event edge in both views (held state
  /// stays).
  void ClearState();
  /// Unscaled seconds used to stamp touches (set by InputSystem; tests may set it).
  void SetTime(double seconds) { time_ = seconds; }
  double Time() const { return time_; }

  // --- keyboard, mouse, touch ---
  const Keyboard& GetKeyboard() const { return keyboard_[View()]; }
  const Keyboard& GetKeyboard(InputClock c) const { return keyboard_[static_cast<size_t>(c)]; }
  const Mouse& GetMouse() const { return mouse_[View()]; }
  const Mouse& GetMouse(InputClock c) const { return mouse_[static_cast<size_t>(c)]; }
  /// The look axes' scale ("mouse x" = pixels × scale) in both views.
  void SetMouseAxisScale(float scale) { mouse_[0].axisScale = mouse_[1].axisScale = scale; }
  bool GetKey(KeyCode k) const { return GetKeyboard().GetKey(k); }
  bool GetKeyDown(KeyCode k) const { return GetKeyboard().GetKeyDown(k); }
  bool GetKeyUp(KeyCode k) const { return GetKeyboard().GetKeyUp(k); }
  bool AnyKey() const { return GetKeyboard().AnyKey(); }
  bool AnyKeyDown() const { return GetKeyboard().AnyKeyDown(); }
  const std::string& InputString() const { return GetKeyboard().InputString(); }
  void StartTextInput();
  void StopTextInput();

  /// Touches of this sample, with the mouse as one touch (finger id -1) while the left button is
  /// held, when SetMouseAsTouch is on and the mouse is a pointer.
  int TouchCount() const { return static_cast<int>(AllTouches().size()); }
  const Touch& GetTouch(int index) const { return AllTouches().at(static_cast<size_t>(index)); }
  const std::vector<Touch>& AllTouches() const { return rawTouches_[View()].All(); }
  void SetMouseAsTouch(bool on);
  bool MouseAsTouch() const { return mouseAsTouch_; }
  /// The mouse acts as a pointer (not as the keyboard-and-mouse controller).
  bool MouseIsPointer() const { return !KeyboardMouseFeedActive(); }
  /// The primary pointer button went down this sample: a touch began or, while the mouse is a
  /// pointer, its left button went down.
  bool PrimaryPointerWentDown() const;
  bool PrimaryPointerIsDown() const;

  /// Window size in pixels; also taken from the window's resize events.
  void SetScreenSize(int width, int height);
  int ScreenWidth() const { return screenW_; }
  int ScreenHeight() const { return screenH_; }

  // --- devices ---
  /// The attached game controllers, in attach order.
  const std::vector<std::shared_ptr<InputDevice>>& Devices() const { return devices_; }
  /// The device that changed last among the attached controllers and the virtual controllers in
  /// play; a device of class Unknown named "None" before any did.
  InputDevice& ActiveDevice() const { return *active_; }
  std::shared_ptr<InputDevice> ActiveDeviceShared() const { return active_; }
  /// Fed by the on-screen touch controls (class Touch); a candidate for the active device only
  /// while they are enabled.
  VirtualController& TouchController() { return *touchController_; }
  /// Fed by keyboard and mouse (class Controller) while KeyboardMouseFeedActive.
  VirtualController& KeyboardMouseController() { return *kbmController_; }
  std::shared_ptr<InputDevice> KeyboardMouseControllerShared() const { return kbmController_; }
  KeyboardMouseFeed keyboardMouseFeed;
  /// Keyboard and mouse drive the virtual controller now: the feed is on, no game controller is
  /// attached and input is sampled per physics step (play).
  bool KeyboardMouseFeedActive() const;

  /// The on-screen touch controls that feed TouchController.
  TouchControls& GetTouchControls() { return *touchControls_; }
  /// Enables or disables the on-screen touch controls (touch mode versus controller mode); on at
  /// start.
  void SetTouchControlsEnabled(bool enabled);
  bool TouchControlsEnabled() const { return touchControlsEnabled_; }

  Event<InputDevice&> onDeviceAttached;
  Event<InputDevice&> onDeviceDetached;
  Event<InputDevice&> onActiveDeviceChanged;
  /// The window gained (true) or lost (false) the keyboard focus.
  Event<bool> onFocusChanged;

  // --- test and tool hooks (also what the platform translation calls) ---
  void InjectKey(KeyCode key, bool down) {
    for (Keyboard& k : keyboard_) k.OnKey(key, down);
  }
  void InjectText(std::string_view utf8) {
    for (Keyboard& k : keyboard_) k.OnText(utf8);
  }
  /// Position in pixels from the lower-left corner; delta y up.
  void InjectMouseMove(Vector2 position, Vector2 delta);
  /// `time`: when it happened, in Mouse::RealTime seconds (negative: now).
  void InjectMouseButton(MouseButton b, bool down, Vector2 position, double time = -1.0);
  void InjectMouseWheel(Vector2 delta) {
    for (Mouse& m : mouse_) m.OnWheel(delta);
  }
  void InjectTouch(int64_t fingerId, TouchPhase phase, Vector2 position);
  /// A controller not backed by the platform (tools, tests without SDL).
  std::shared_ptr<InputDevice> AttachDevice(std::string name, int platformId = -1);
  void DetachDevice(InputDevice& device);

  // --- action sets (InputActionSet joins and leaves) ---
  void RegisterActionSet(InputActionSet* set);
  void UnregisterActionSet(InputActionSet* set);

 private:
  void HandleControllerAdded(int deviceIndex);
  void HandleControllerRemoved(int instanceId);
  InputDevice* FindByPlatformId(int instanceId);
  size_t View() const { return static_cast<size_t>(CurrentClock()); }
  void SampleViews(InputClock clock);
  void SampleDevices(InputClock clock);
  void FeedKeyboardMouse(InputClock clock);
  void TouchDown(int64_t id, Vector2 p, float pressure);
  void TouchMove(int64_t id, Vector2 p, float pressure);
  void TouchUp(int64_t id, Vector2 p, bool canceled);
  void ChooseActiveDevice();
  void FocusLost();
  void UpdateMouseCapture();

  bool platform_ = false;
  uint64_t tick_ = 0;
  double time_ = 0.0;
  InputUpdateMode mode_ = InputUpdateMode::Frame;
  Keyboard keyboard_[2];  // by InputClock
  Mouse mouse_[2];
  Touches rawTouches_[2];
  int sampling_ = -1;  // the clock being sampled, while a sample runs
  bool mouseAsTouch_ = false;
  int screenW_ = 1280, screenH_ = 720;

  std::vector<std::shared_ptr<InputDevice>> devices_;
  std::shared_ptr<InputDevice> nullDevice_;
  std::shared_ptr<VirtualController> touchController_;
  std::shared_ptr<VirtualController> kbmController_;
  std::shared_ptr<InputDevice> active_;
  std::unique_ptr<TouchControls> touchControls_;
  bool touchControlsEnabled_ = true;  // the game starts in touch mode
  bool mouseCaptured_ = false;
  std::vector<InputActionSet*> sets_;
};

}  // namespace engine
