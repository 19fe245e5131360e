/*
 * Builds SDL events inside plain byte buffers, so that tests can make platform input without
 * naming an SDL type. Each builder starts from a zeroed event, sets its type and then writes only
 * the fields it needs. The finished event goes either onto SDL's queue, which needs the event
 * subsystem running, or straight into the input layer. Virtual pads take another path: they change
 * the state of an SDL joystick, and SDL makes the events itself.
 */
#include "tests/support/SdlEvents.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/input/Input.h"
#include "engine/input/SdlKeys.h"

namespace floppet_test {

// The header fixes the buffer size without seeing SDL, so this stops the build if SDL's union
// differs. The casts and whole-event copies below rely on the two sizes being equal.
static_assert(sizeof(SDL_Event) == SdlEvent::kSize, "SdlEvent holds exactly one SDL_Event");

// As the friend of SdlEvent, this is how the builders get write access to its private bytes. The
// reference points into the given event, so it must not outlive it.
struct SdlEventAccess {
  static SDL_Event& Of(SdlEvent& e) { return *reinterpret_cast<SDL_Event*>(e.bytes_); }
};

namespace {

// Fields that no builder sets, such as the timestamp and window id, stay zero. The fill argument
// is a plain function pointer, so a lambda passed here cannot capture anything.
SdlEvent Make(Uint32 type, void (*fill)(SDL_Event&) = nullptr) {
  SdlEvent out;
  SDL_Event& e = SdlEventAccess::Of(out);
  e.type = type;
  if (fill) fill(e);
  return out;
}

}  // namespace

uint32_t SdlEvent::Type() const { return TypeOf(Data()); }

// SDL reads this hint when its video subsystem starts, so call it before anything starts video.
void UseHeadlessSdl() { SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy"); }
bool InitSdlEvents() { return SDL_InitSubSystem(SDL_INIT_EVENTS) == 0; }
void QuitSdlEvents() {
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
  // Shuts down every SDL subsystem still running, whoever started it, so nothing may be using SDL
  // by this point.
  SDL_Quit();
}
std::string SdlError() { return SDL_GetError(); }

SdlEvent KeyEvent(engine::KeyCode key, bool down, bool repeat) {
  SdlEvent out = Make(down ? SDL_KEYDOWN : SDL_KEYUP);
  SDL_Event& e = SdlEventAccess::Of(out);
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  // Only the key symbol is filled in; the scancode and modifiers stay zero.
  e.key.keysym.sym = engine::SdlFromKey(key);
  return out;
}

SdlEvent UnmappedKeyEvent(bool down) {
  SdlEvent out = Make(down ? SDL_KEYDOWN : SDL_KEYUP);
  SDL_Event& e = SdlEventAccess::Of(out);
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = SDLK_AUDIOPLAY;
  return out;
}

SdlEvent TextEvent(const char* utf8) {
  SdlEvent out = Make(SDL_TEXTINPUT);
  SDL_Event& e = SdlEventAccess::Of(out);
  // Copies at most the event's fixed text buffer, terminator included; longer text is cut by
  // bytes, not by characters.
  SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
  return out;
}

SdlEvent MouseMotion(int x, int y, int dx, int dy) {
  SdlEvent out = Make(SDL_MOUSEMOTION);
  SDL_Event& e = SdlEventAccess::Of(out);
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return out;
}

SdlEvent MouseButtonEvent(engine::MouseButton button, bool down, int x, int y, bool fromTouch) {
  SdlEvent out = Make(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP);
  SDL_Event& e = SdlEventAccess::Of(out);
  switch (button) {
    case engine::MouseButton::Left: e.button.button = SDL_BUTTON_LEFT; break;
    case engine::MouseButton::Middle: e.button.button = SDL_BUTTON_MIDDLE; break;
    case engine::MouseButton::Right: e.button.button = SDL_BUTTON_RIGHT; break;
    case engine::MouseButton::X1: e.button.button = SDL_BUTTON_X1; break;
    case engine::MouseButton::X2: e.button.button = SDL_BUTTON_X2; break;
  }
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  if (fromTouch) e.button.which = SDL_TOUCH_MOUSEID;
  return out;
}

SdlEvent WheelEvent(float x, float y) {
  SdlEvent out = Make(SDL_MOUSEWHEEL);
  SDL_Event& e = SdlEventAccess::Of(out);
  // Only the precise values carry the movement. The integer x and y of the wheel stay 0, so code
  // reading those sees no scroll.
  e.wheel.preciseX = x;
  e.wheel.preciseY = y;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  return out;
}

SdlEvent FingerEvent(FingerPhase phase, int64_t finger, float x, float y) {
  Uint32 type = phase == FingerPhase::Down ? SDL_FINGERDOWN : phase == FingerPhase::Motion ? SDL_FINGERMOTION : SDL_FINGERUP;
  SdlEvent out = Make(type);
  SDL_Event& e = SdlEventAccess::Of(out);
  // All fingers share one touch device and are told apart by the finger id alone.
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.pressure = 1.0f;
  return out;
}

SdlEvent WindowFocusLost() {
  return Make(SDL_WINDOWEVENT, [](SDL_Event& e) { e.window.event = SDL_WINDOWEVENT_FOCUS_LOST; });
}

SdlEvent WindowFocusGained() {
  return Make(SDL_WINDOWEVENT, [](SDL_Event& e) { e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED; });
}

SdlEvent WindowResized(int width, int height) {
  SdlEvent out = Make(SDL_WINDOWEVENT, [](SDL_Event& e) { e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED; });
  // The size is written after Make because the captureless lambda cannot see width and height.
  SDL_Event& e = SdlEventAccess::Of(out);
  e.window.data1 = width;
  e.window.data2 = height;
  return out;
}

SdlEvent UserEvent() { return Make(SDL_USEREVENT); }
SdlEvent QuitEvent() { return Make(SDL_QUIT); }

SdlEvent RawEvent(uint32_t type, std::span<const uint8_t> bytes) {
  SdlEvent out;
  SDL_Event& e = SdlEventAccess::Of(out);
  std::memcpy(&e, bytes.data(), std::min(bytes.size(), sizeof(SDL_Event)));
  // The type overlays the first four bytes of the event, so it is written last to win over the
  // input. Given 10 bytes, bytes 0 to 3 are replaced by the type, 4 to 9 are kept and the rest
  // stay zero.
  e.type = type;
  return out;
}

uint32_t EventType(EventKind kind) {
  switch (kind) {
    case EventKind::KeyDown: return SDL_KEYDOWN;
    case EventKind::KeyUp: return SDL_KEYUP;
    case EventKind::TextInput: return SDL_TEXTINPUT;
    case EventKind::MouseMotion: return SDL_MOUSEMOTION;
    case EventKind::MouseButtonDown: return SDL_MOUSEBUTTONDOWN;
    case EventKind::MouseButtonUp: return SDL_MOUSEBUTTONUP;
    case EventKind::MouseWheel: return SDL_MOUSEWHEEL;
    case EventKind::FingerDown: return SDL_FINGERDOWN;
    case EventKind::FingerMotion: return SDL_FINGERMOTION;
    case EventKind::FingerUp: return SDL_FINGERUP;
    case EventKind::ControllerAxis: return SDL_CONTROLLERAXISMOTION;
    case EventKind::ControllerButtonDown: return SDL_CONTROLLERBUTTONDOWN;
    case EventKind::ControllerButtonUp: return SDL_CONTROLLERBUTTONUP;
    case EventKind::ControllerRemoved: return SDL_CONTROLLERDEVICEREMOVED;
    case EventKind::Window: return SDL_WINDOWEVENT;
    case EventKind::User: return SDL_USEREVENT;
    case EventKind::Quit: return SDL_QUIT;
  }
  return 0;
}

uint32_t TypeOf(const void* sdlEvent) { return static_cast<const SDL_Event*>(sdlEvent)->type; }

bool Push(const SdlEvent& e) {
  // SDL takes a non-const event and stamps the time into it, so it gets a copy and the caller's
  // event stays unchanged.
  SDL_Event copy;
  std::memcpy(&copy, e.Data(), sizeof copy);
  // SDL returns 0 when an event filter drops the event and a negative value on error; both count
  // as refused.
  return SDL_PushEvent(&copy) == 1;
}

void Send(engine::Input& input, const SdlEvent& e) { input.ProcessEvent(e.Data()); }

// ---------------------------------------------------------------- virtual pads

namespace {

SDL_GameControllerAxis SdlAxis(PadAxis a) {
  switch (a) {
    case PadAxis::LeftX: return SDL_CONTROLLER_AXIS_LEFTX;
    case PadAxis::LeftY: return SDL_CONTROLLER_AXIS_LEFTY;
    case PadAxis::RightX: return SDL_CONTROLLER_AXIS_RIGHTX;
    case PadAxis::RightY: return SDL_CONTROLLER_AXIS_RIGHTY;
    case PadAxis::TriggerLeft: return SDL_CONTROLLER_AXIS_TRIGGERLEFT;
    case PadAxis::TriggerRight: return SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  }
  return SDL_CONTROLLER_AXIS_INVALID;
}

SDL_GameControllerButton SdlButton(PadButton b) {
  switch (b) {
    case PadButton::A: return SDL_CONTROLLER_BUTTON_A;
    case PadButton::B: return SDL_CONTROLLER_BUTTON_B;
    case PadButton::X: return SDL_CONTROLLER_BUTTON_X;
    case PadButton::Y: return SDL_CONTROLLER_BUTTON_Y;
    case PadButton::Back: return SDL_CONTROLLER_BUTTON_BACK;
    case PadButton::Guide: return SDL_CONTROLLER_BUTTON_GUIDE;
    case PadButton::Start: return SDL_CONTROLLER_BUTTON_START;
    case PadButton::LeftStick: return SDL_CONTROLLER_BUTTON_LEFTSTICK;
    case PadButton::RightStick: return SDL_CONTROLLER_BUTTON_RIGHTSTICK;
    case PadButton::LeftShoulder: return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
    case PadButton::RightShoulder: return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
    case PadButton::DpadUp: return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case PadButton::DpadDown: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    case PadButton::DpadLeft: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case PadButton::DpadRight: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
  }
  return SDL_CONTROLLER_BUTTON_INVALID;
}

}  // namespace

VirtualPad::VirtualPad() {
  // The pad has as many raw axes and buttons as the controller enums have values, so SetAxis and
  // SetButton can use those values as raw indices. It has no hats; the d-pad is four buttons.
  index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  // The device index is only good at this moment, while the instance id stays with the pad for as
  // long as it is attached.
  if (index_ >= 0) instanceId_ = SDL_JoystickGetDeviceInstanceID(index_);
}

VirtualPad::~VirtualPad() { Detach(); }

bool VirtualPad::Open() {
  // This looks up a joystick that is already open and takes no reference to it. The pointer is
  // therefore borrowed, and until Open succeeds the setters silently do nothing.
  joystick_ = Attached() ? SDL_JoystickFromInstanceID(instanceId_) : nullptr;
  return joystick_ != nullptr;
}

void VirtualPad::SetAxis(PadAxis axis, int16_t value) {
  // The value is stored in the virtual device and shows up when SDL next updates its joysticks.
  if (joystick_) SDL_JoystickSetVirtualAxis(static_cast<SDL_Joystick*>(joystick_), SdlAxis(axis), value);
}

void VirtualPad::SetButton(PadButton button, bool down) {
  if (joystick_) SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(joystick_), SdlButton(button), down ? 1 : 0);
}

void VirtualPad::Detach() {
  if (!Attached()) return;
  // Device indices shift as pads come and go: find this pad's current one by its instance id.
  for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == instanceId_) {
      SDL_JoystickDetachVirtual(i);
      // Detaching shifts the later indices, so the loop must not go on with its old count.
      break;
    }
  // From here on Attached is false, which turns a second Detach into a no-op.
  index_ = -1;
  joystick_ = nullptr;
}

bool QueryDisplay(void* nativeWindow, DisplayFacts& out) {
  const int display = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(nativeWindow));
  if (display < 0) return false;
  float ddpi = 0;
  // A missing DPI is recorded as a fact, not treated as a failure.
  out.reportsDpi = SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0;
  out.dpi = ddpi;
  SDL_DisplayMode mode{};
  // The DPI fields are already written here, so a false result can leave the output partly filled.
  if (SDL_GetCurrentDisplayMode(display, &mode) != 0) return false;
  out.width = mode.w;
  out.height = mode.h;
  out.refreshRate = mode.refresh_rate;
  return true;
}

}  // namespace floppet_test
