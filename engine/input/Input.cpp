/*
 * Gathers SDL events and injected input, samples them, and drives the action sets from the result.
 * Keyboard, mouse and touch state is kept once per clock (rendered frame and physics step); events
 * go into each copy, so sampling one clock does not use up the presses the other has yet to see.
 * Controllers, virtual controllers and action sets are sampled on one clock only, the one the
 * update mode selects. Events must therefore be processed before the sampling call that is to see
 * them.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/input/InputAction.h"
#include "engine/input/SdlKeys.h"
#include "engine/input/TouchControls.h"
#include "engine/scene/Engine.h"

namespace engine {
namespace {

// Set by the constructor, so the layer built last is the one Instance() returns.
Input* g_instance = nullptr;

// The negative side of a 16-bit axis is one step longer, so each side has its own divisor: -32768
// gives exactly -1 and 32767 exactly 1.
float AxisToUnit(Sint16 v) { return v < 0 ? static_cast<float>(v) / 32768.0f : v / 32767.0f; }

InputControlType ButtonFromSdl(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return InputControlType::Action1;
    case SDL_CONTROLLER_BUTTON_B: return InputControlType::Action2;
    case SDL_CONTROLLER_BUTTON_X: return InputControlType::Action3;
    case SDL_CONTROLLER_BUTTON_Y: return InputControlType::Action4;
    case SDL_CONTROLLER_BUTTON_BACK: return InputControlType::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE: return InputControlType::System;
    case SDL_CONTROLLER_BUTTON_START: return InputControlType::Command;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return InputControlType::LeftStickButton;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return InputControlType::RightStickButton;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return InputControlType::LeftBumper;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return InputControlType::RightBumper;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return InputControlType::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return InputControlType::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return InputControlType::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return InputControlType::DPadRight;
    default: return InputControlType::None;
  }
}

// SDL reports one axis at a time while a stick is set as a pair, so the other component is read
// back from the raw stick and kept.
void ApplyAxis(InputDevice& d, Uint8 axis, Sint16 value) {
  float v = AxisToUnit(value);
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      d.SetRawStick(StickId::Left, {v, d.RawStick(StickId::Left).y});
      break;
    case SDL_CONTROLLER_AXIS_LEFTY:  // the platform's y grows downward; ours grows up
      d.SetRawStick(StickId::Left, {d.RawStick(StickId::Left).x, -v});
      break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      d.SetRawStick(StickId::Right, {v, d.RawStick(StickId::Right).y});
      break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      d.SetRawStick(StickId::Right, {d.RawStick(StickId::Right).x, -v});
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      // A trigger has no negative half, so values below 0 are cut to 0.
      d.SetRawTrigger(TriggerId::Left, std::max(0.0f, v));
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      d.SetRawTrigger(TriggerId::Right, std::max(0.0f, v));
      break;
    default: break;
  }
}

// For an unknown button the returned Left means nothing; callers must look at ok before using the
// result.
MouseButton MouseFromSdl(Uint8 b, bool& ok) {
  ok = true;
  switch (b) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    case SDL_BUTTON_X1: return MouseButton::X1;
    case SDL_BUTTON_X2: return MouseButton::X2;
    default: ok = false; return MouseButton::Left;
  }
}

}  // namespace

Input::Input(bool usePlatform) {
  // Stands in when no real device is active, so active_ always points at a device.
  nullDevice_ = std::make_shared<InputDevice>("None", InputDeviceClass::Unknown);
  touchController_ = std::make_shared<VirtualController>("Touch Controls", InputDeviceClass::Touch);
  touchController_->stickLowerDeadZone = 0.0f;
  touchController_->stickUpperDeadZone = 1.0f;
  kbmController_ =
      std::make_shared<VirtualController>("Keyboard and Mouse", InputDeviceClass::Controller);
  kbmController_->stickLowerDeadZone = 0.0f;
  kbmController_->stickUpperDeadZone = 1.0f;
  active_ = nullDevice_;
  touchControls_ = std::make_unique<TouchControls>(*this);
  if (usePlatform) {
    // A failure here is not fatal: platform_ stays false, the SDL calls that depend on it are
    // skipped, and injected input still works.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0) {
      platform_ = true;
    } else {
      Log::Warning(std::string("[Input] No game controller support: ") + SDL_GetError());
    }
  }
  g_instance = this;
}

Input::~Input() {
  for (InputActionSet* s : sets_) s->Attach(nullptr);
  sets_.clear();
  touchControls_.reset();
  if (platform_) {
    // Relative mode is global to SDL, so a captured mouse has to be released before this object
    // goes away.
    if (mouseCaptured_) SDL_SetRelativeMouseMode(SDL_FALSE);
    for (auto& d : devices_) {
      // SDL instance ids are never negative, so a negative id marks a device with no SDL
      // controller to close. The controllers are closed before their subsystem is shut down.
      if (d->PlatformId() < 0) continue;
      if (SDL_GameController* gc = SDL_GameControllerFromInstanceID(d->PlatformId()))
        SDL_GameControllerClose(gc);
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
  }
  // A layer built later may have taken over the pointer; it is cleared only if it still names this
  // one.
  if (g_instance == this) g_instance = nullptr;
}

Input& Input::Instance() {
  // Throws rather than returning something unusable; code that can run without an input layer asks
  // HasInstance() first.
  if (!g_instance) throw std::logic_error("no input layer");
  return *g_instance;
}

bool Input::HasInstance() { return g_instance != nullptr; }

// --- events ---

void Input::ProcessEvent(const void* sdlEvent) {
  if (!sdlEvent) return;
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  // SDL counts window rows down from the top, this layer up from the bottom. At a height of 1080,
  // row 0 becomes 1079 and row 1079 becomes 0.
  auto flipY = [this](float y) { return static_cast<float>(screenH_) - 1.0f - y; };
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat sends further key-down events while a key is held; letting them through would
      // look like new presses.
      if (e.key.repeat) break;
      InjectKey(KeyFromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
      break;
    case SDL_TEXTINPUT: {  // bounded by the event's own buffer, terminated or not
      const char* t = e.text.text;
      InjectText(std::string_view(
          t, static_cast<size_t>(std::find(t, t + sizeof(e.text.text), '\0') - t)));
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // already seen as a touch
      InjectMouseMove({static_cast<float>(e.motion.x), flipY(static_cast<float>(e.motion.y))},
                      {static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      bool ok = false;
      MouseButton b = MouseFromSdl(e.button.button, ok);
      if (ok) {
        // The event's own time: the frame that reads it may come long after the click.
        const double age = std::max(0.0, (static_cast<double>(SDL_GetTicks()) - e.button.timestamp) / 1000.0);
        // The age is in seconds: with the SDL clock at 5000 ms and an event stamped 4880, the
        // click is recorded 0.12 s before now.
        InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN,
                          {static_cast<float>(e.button.x), flipY(static_cast<float>(e.button.y))}, Mouse::RealTime() - age);
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // A flipped wheel reports its travel negated, so the sign is turned back and the direction
      // means the same on either setting.
      float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      InjectMouseWheel({e.wheel.preciseX * sign, e.wheel.preciseY * sign});
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse stands in for touches itself
      // SDL gives finger positions as fractions of the window, so they are scaled by the screen
      // size; y is flipped as for the mouse. On an 800 by 600 screen, (0.25, 0.25) becomes (200,
      // 450).
      Vector2 p{e.tfinger.x * static_cast<float>(screenW_),
                (1.0f - e.tfinger.y) * static_cast<float>(screenH_)};
      auto id = static_cast<int64_t>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN)
        TouchDown(id, p, e.tfinger.pressure);
      else if (e.type == SDL_FINGERMOTION)
        TouchMove(id, p, e.tfinger.pressure);
      else
        TouchUp(id, p, false);
      break;
    }
    // For an added controller SDL's "which" is a device index, but in the other controller events
    // it is an instance id. The two must not be mixed up.
    case SDL_CONTROLLERDEVICEADDED: HandleControllerAdded(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: HandleControllerRemoved(e.cdevice.which); break;
    case SDL_CONTROLLERAXISMOTION:
      if (InputDevice* d = FindByPlatformId(e.caxis.which))
        ApplyAxis(*d, e.caxis.axis, e.caxis.value);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (InputDevice* d = FindByPlatformId(e.cbutton.which)) {
        InputControlType t = ButtonFromSdl(e.cbutton.button);
        if (t != InputControlType::None) d->SetRawButton(t, e.type == SDL_CONTROLLERBUTTONDOWN);
      }
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: SetScreenSize(e.window.data1, e.window.data2); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // State is released before the listeners run, so they already find the keys and buttons
          // let go.
          FocusLost();
          onFocusChanged.Invoke(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: onFocusChanged.Invoke(true); break;
        case SDL_WINDOWEVENT_ENTER:
        case SDL_WINDOWEVENT_LEAVE:
          for (Mouse& m : mouse_) m.SetPresent(e.window.event == SDL_WINDOWEVENT_ENTER);
          break;
        default: break;
      }
      break;
    default: break;
  }
}

// Empties SDL's event queue, including event types ProcessEvent ignores, so a later poll elsewhere
// will not find them.
void Input::PollPlatformEvents() {
  if (!platform_) return;
  SDL_PumpEvents();
  SDL_Event e;
  while (SDL_PollEvent(&e)) ProcessEvent(&e);
}

void Input::FocusLost() {
  // Keys and buttons let go while another window has focus never send their up events here.
  for (Keyboard& k : keyboard_) k.ReleaseAll();
  for (Mouse& m : mouse_) m.ReleaseAll();
}

// The three touch helpers pass the event to each clock's copy, which keeps the copies in step
// until they are sampled.
void Input::TouchDown(int64_t id, Vector2 p, float pressure) {
  for (Touches& t : rawTouches_) t.OnDown(id, p, pressure);
}
void Input::TouchMove(int64_t id, Vector2 p, float pressure) {
  for (Touches& t : rawTouches_) t.OnMove(id, p, pressure);
}
void Input::TouchUp(int64_t id, Vector2 p, bool canceled) {
  for (Touches& t : rawTouches_) t.OnUp(id, p, canceled);
}

void Input::StartTextInput() {
  if (platform_) SDL_StartTextInput();
}
void Input::StopTextInput() {
  if (platform_) SDL_StopTextInput();
}

void Input::SetScreenSize(int width, int height) {
  // Sizes of zero or less are ignored, so the y flip and touch scaling keep working with the last
  // usable size.
  if (width <= 0 || height <= 0) return;
  screenW_ = width;
  screenH_ = height;
  // The touch controls are configured again because the screen they are laid out on has changed.
  touchControls_->ConfigureAll();
}

void Input::InjectMouseMove(Vector2 position, Vector2 delta) {
  for (Mouse& m : mouse_) m.OnMove(position, delta);
  // Moves are forwarded whether or not a button is held, so TouchMove can name the mouse finger
  // when no touch is down.
  if (mouseAsTouch_ && MouseIsPointer()) TouchMove(Touches::kMouseFingerId, position, 1.0f);
}

void Input::InjectMouseButton(MouseButton b, bool down, Vector2 position, double time) {
  // A negative time means "now"; it is resolved once so both clocks record the same moment.
  if (time < 0) time = Mouse::RealTime();
  for (Mouse& m : mouse_) m.OnButton(b, down, position, time);
  if (b != MouseButton::Left || !mouseAsTouch_ || !MouseIsPointer()) return;
  if (down)
    TouchDown(Touches::kMouseFingerId, position, 1.0f);
  else
    TouchUp(Touches::kMouseFingerId, position, false);
}

void Input::SetMouseAsTouch(bool on) {
  // The touch is canceled while the mode is still on. Otherwise the button release would no longer
  // be forwarded and the mouse finger would stay down.
  if (mouseAsTouch_ && !on) TouchUp(Touches::kMouseFingerId, mouse_[0].Position(), true);
  mouseAsTouch_ = on;
}

void Input::InjectTouch(int64_t fingerId, TouchPhase phase, Vector2 position) {
  switch (phase) {
    case TouchPhase::Began: TouchDown(fingerId, position, 1.0f); break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary: TouchMove(fingerId, position, 1.0f); break;
    case TouchPhase::Ended: TouchUp(fingerId, position, false); break;
    case TouchPhase::Canceled: TouchUp(fingerId, position, true); break;
  }
}

// --- controllers ---

InputDevice* Input::FindByPlatformId(int instanceId) {
  for (auto& d : devices_)
    if (d->PlatformId() == instanceId) return d.get();
  return nullptr;
}

// Opens the controller and fills in its state before it joins the list, so attach listeners
// receive a device with a name, an id and current raw values.
void Input::HandleControllerAdded(int deviceIndex) {
  if (!platform_ || !SDL_IsGameController(deviceIndex)) return;
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (FindByPlatformId(id)) return;  // announced twice (present at start and added)
  SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
  if (!gc) {
    Log::Warning(std::string("[Input] Could not open controller: ") + SDL_GetError());
    return;
  }
  const char* name = SDL_GameControllerName(gc);
  auto device =
      std::make_shared<InputDevice>(name ? name : "Controller", InputDeviceClass::Controller);
  device->SetPlatformId(id);
  // Events report changes only, so the present axes and buttons are read once here. Without this a
  // trigger already held while connecting would read 0 until it moved.
  for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
    ApplyAxis(*device, static_cast<Uint8>(a),
              SDL_GameControllerGetAxis(gc, static_cast<SDL_GameControllerAxis>(a)));
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
    InputControlType t = ButtonFromSdl(static_cast<Uint8>(b));
    if (t != InputControlType::None)
      device->SetRawButton(
          t, SDL_GameControllerGetButton(gc, static_cast<SDL_GameControllerButton>(b)));
  }
  devices_.push_back(device);
  Log::Info("[Input] Controller attached: " + device->Name());
  onDeviceAttached(*device);
}

void Input::HandleControllerRemoved(int instanceId) {
  InputDevice* d = FindByPlatformId(instanceId);
  if (!d) return;
  // The handle is closed here because DetachDevice knows only the engine's device, not SDL's.
  if (SDL_GameController* gc = SDL_GameControllerFromInstanceID(instanceId))
    SDL_GameControllerClose(gc);
  DetachDevice(*d);
}

// Adds a device without opening anything in SDL; raw state then comes from the caller or from
// events carrying this id. The list and the caller share ownership.
std::shared_ptr<InputDevice> Input::AttachDevice(std::string name, int platformId) {
  auto device = std::make_shared<InputDevice>(std::move(name), InputDeviceClass::Controller);
  device->SetPlatformId(platformId);
  devices_.push_back(device);
  onDeviceAttached(*device);
  return device;
}

void Input::DetachDevice(InputDevice& device) {
  auto it = std::find_if(devices_.begin(), devices_.end(),
                         [&](const auto& p) { return p.get() == &device; });
  if (it == devices_.end()) return;
  std::shared_ptr<InputDevice> keep = *it;  // alive until the listeners have seen it
  devices_.erase(it);
  // The device leaves the list, lets go of its controls and is marked detached before listeners
  // hear of it, so they see the final state.
  keep->ReleaseAll();
  keep->SetAttached(false);
  Log::Info("[Input] Controller detached: " + keep->Name());
  onDeviceDetached(*keep);
  // A replacement is chosen only if the lost device was the active one. It is already out of the
  // list, so it cannot be picked again.
  if (active_ == keep) ChooseActiveDevice();
}

// Keyboard and mouse act as a controller only while no controller is attached and devices are
// sampled on physics steps. Attaching one controller is enough to turn the feed off.
bool Input::KeyboardMouseFeedActive() const {
  return keyboardMouseFeed.enabled && devices_.empty() && mode_ == InputUpdateMode::PhysicsStep;
}

void Input::SetTouchControlsEnabled(bool enabled) { touchControlsEnabled_ = enabled; }

void Input::FeedKeyboardMouse(InputClock clock) {
  VirtualController& c = *kbmController_;
  const Keyboard& keyboard = keyboard_[static_cast<size_t>(clock)];
  const Mouse& mouse = mouse_[static_cast<size_t>(clock)];
  if (KeyboardMouseFeedActive()) {
    const KeyboardMouseFeed& f = keyboardMouseFeed;
    auto held = [&](KeyCode a, KeyCode b) { return keyboard.GetKey(a) || keyboard.GetKey(b); };
    // Opposite keys cancel out: left and right together give 0. Forward and right give (1, 1),
    // whose length is about 1.41, so it is scaled to about (0.71, 0.71) and diagonals are no
    // stronger than straight movement.
    Vector2 move{
        (held(f.right, f.rightAlt) ? 1.0f : 0.0f) - (held(f.left, f.leftAlt) ? 1.0f : 0.0f),
        (held(f.forward, f.forwardAlt) ? 1.0f : 0.0f) - (held(f.back, f.backAlt) ? 1.0f : 0.0f)};
    if (move.SqrMagnitude() > 1.0f) move = move.Normalized();
    // Mouse travel since the last sample becomes stick deflection. At a scale of 0.05, 10 pixels
    // give 0.5, while 30 pixels give 1.5 and are clamped to 1.
    Vector2 look = mouse.MotionDelta() * f.mouseStickPerPixel;
    look.x = std::clamp(look.x, -1.0f, 1.0f);
    look.y = std::clamp(look.y, -1.0f, 1.0f);
    c.SubmitStick(StickId::Left, move);
    c.SubmitStick(StickId::Right, look);
    c.SubmitTrigger(TriggerId::Left, mouse.GetButton(MouseButton::Left) ? 1.0f : 0.0f);
    c.SubmitTrigger(TriggerId::Right, mouse.GetButton(MouseButton::Right) ? 1.0f : 0.0f);
    c.SubmitButton(InputControlType::Action1, keyboard.GetKey(f.jump));
  }
  c.CommitAll();  // with nothing submitted every control returns to rest
}

// Brings SDL's relative mouse mode in line with the feed. mouseCaptured_ changes only when SDL
// accepts the switch, so a refused one is tried again at the next device sampling. Nothing is
// attempted before SDL's video subsystem is running.
void Input::UpdateMouseCapture() {
  bool want = KeyboardMouseFeedActive() && keyboardMouseFeed.captureMouse;
  if (want == mouseCaptured_ || !platform_ || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE) == 0) mouseCaptured_ = want;
}

// Picks the device that changed most recently. The comparison is strict, so a tie keeps the
// current device: with the active one at tick 40 and others at 40 and 42, the one at 42 takes
// over.
void Input::ChooseActiveDevice() {
  std::vector<std::shared_ptr<InputDevice>> candidates = devices_;
  if (touchControlsEnabled_) candidates.push_back(touchController_);
  if (KeyboardMouseFeedActive()) candidates.push_back(kbmController_);
  bool activeStays = active_ == nullDevice_ ||
                     std::find(candidates.begin(), candidates.end(), active_) != candidates.end();
  // An active device that is no longer a candidate is replaced by the null device at tick 0, so
  // any candidate that has changed since then wins.
  std::shared_ptr<InputDevice> best = activeStays ? active_ : nullDevice_;
  uint64_t bestTick = activeStays ? active_->LastChangeTick() : 0;
  for (auto& c : candidates)
    if (c->LastChangeTick() > bestTick) {
      best = c;
      bestTick = c->LastChangeTick();
    }
  // Listeners are told only about a real change, after active_ already names the new device.
  if (best != active_) {
    active_ = best;
    onActiveDeviceChanged(*active_);
  }
}

// --- sampling ---

InputClock Input::CurrentClock() const {
  // While devices are being sampled their clock takes precedence over the engine's state. At other
  // times, code inside a physics step reads the step view and the rest reads the frame view.
  if (sampling_ >= 0) return static_cast<InputClock>(sampling_);
  return Engine::HasInstance() && Engine::Instance().InPhysicsStep() ? InputClock::Step
                                                                      : InputClock::Frame;
}

void Input::SampleViews(InputClock clock) {
  auto i = static_cast<size_t>(clock);
  keyboard_[i].Sample();
  mouse_[i].Sample();
  rawTouches_[i].Sample(time_);
}

// Runs one device pass in a fixed order: controllers, the two virtual controllers, the active
// device, then the action sets. The sets come last so they read this pass's values and active
// device.
void Input::SampleDevices(InputClock clock) {
  sampling_ = static_cast<int>(clock);  // bindings read keys and buttons of this view
  // One tick serves the whole pass, which makes the change ticks of different devices comparable.
  ++tick_;
  for (auto& d : devices_) d->Sample(tick_);
  if (touchControlsEnabled_) {
    touchControls_->Update(rawTouches_[static_cast<size_t>(clock)].All(), *touchController_,
                           time_);
  } else {
    // Touch controls that are off submit nothing, so this commit returns them to rest and no
    // control stays held.
    touchController_->CommitAll();
  }
  touchController_->Sample(tick_);
  FeedKeyboardMouse(clock);
  kbmController_->Sample(tick_);
  UpdateMouseCapture();
  ChooseActiveDevice();
  // A handler run by a set's update may create or destroy sets: walk a copy and skip the gone.
  std::vector<InputActionSet*> sets = sets_;
  for (InputActionSet* s : sets)
    if (std::find(sets_.begin(), sets_.end(), s) != sets_.end()) s->Update(*this, tick_);
  // From here on reads follow the engine's clock again.
  sampling_ = -1;
}

// Samples both views but the devices once, so action sets do not advance twice in one call.
void Input::Update() {
  SampleViews(InputClock::Frame);
  SampleViews(InputClock::Step);
  SampleDevices(mode_ == InputUpdateMode::Frame ? InputClock::Frame : InputClock::Step);
}

// The frame view is refreshed in either mode, but devices and action sets follow only in frame
// mode. In physics mode a frame with two steps samples devices twice, and a frame without a step
// not at all.
void Input::SampleFrame() {
  SampleViews(InputClock::Frame);
  if (mode_ == InputUpdateMode::Frame) SampleDevices(InputClock::Frame);
}

void Input::SampleStep() {
  SampleViews(InputClock::Step);
  if (mode_ == InputUpdateMode::PhysicsStep) SampleDevices(InputClock::Step);
}

// Drops pending edges on both clocks, the devices and the sets.
void Input::ClearState() {
  for (Keyboard& k : keyboard_) k.ClearEdges();
  for (Mouse& m : mouse_) m.ClearEdges();
  for (auto& d : devices_) d->ClearEdges();
  touchController_->ClearEdges();
  kbmController_->ClearEdges();
  for (InputActionSet* s : sets_) s->ClearEdges();
}

// The first clear drops edges gathered under the old mode, Update takes a sample under the new
// one, and the second clear drops the edges that sample produced. The switch thus leaves no press
// or release behind.
void Input::SetUpdateMode(InputUpdateMode mode) {
  mode_ = mode;
  ClearState();
  Update();
  ClearState();
}

// Touches are checked first, and one that has just begun is enough. The mouse counts only while it
// acts as the pointer.
bool Input::PrimaryPointerWentDown() const {
  for (const Touch& t : AllTouches())
    if (t.phase == TouchPhase::Began) return true;
  return MouseIsPointer() && GetMouse().GetButtonDown(MouseButton::Left);
}

bool Input::PrimaryPointerIsDown() const {
  // An ended or canceled touch is still listed for a while, so its phase has to be checked as well
  // as its presence.
  for (const Touch& t : AllTouches())
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return true;
  return MouseIsPointer() && GetMouse().GetButton(MouseButton::Left);
}

void Input::RegisterActionSet(InputActionSet* set) {
  // A set registered twice would be updated twice per pass, so duplicates are ignored. Sets are
  // updated in the order they were registered.
  if (std::find(sets_.begin(), sets_.end(), set) == sets_.end()) sets_.push_back(set);
}

// Removing an unknown set does nothing. A handler may call this during a device pass, because that
// pass walks a copy and checks this list before each update.
void Input::UnregisterActionSet(InputActionSet* set) { std::erase(sets_, set); }

}  // namespace engine
