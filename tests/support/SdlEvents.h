#pragma once
// The one place tests make platform (SDL) events: key, text, mouse, wheel, finger and window
// events as the platform sends them, pushed on SDL's queue or handed straight to the input
// layer, and SDL's virtual game controllers. Nothing here names an SDL type, so a test includes
// no library header; the SDL side lives in SdlEvents.cpp (target floppet_test_sdl).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/input/Mouse.h"

namespace engine {
class Input;
}

namespace floppet_test {

/// One platform event, held by value (the bytes of an SDL_Event).
class SdlEvent {
 public:
  /// The event as the engine's hooks receive it (`const void*` to an SDL_Event).
  const void* Data() const { return bytes_; }
  uint32_t Type() const;
  static constexpr size_t kSize = 56;

 private:
  friend struct SdlEventAccess;
  alignas(8) unsigned char bytes_[kSize] = {};
};

enum class FingerPhase { Down, Motion, Up };
/// The virtual pad's axes and buttons, named as SDL's game-controller layer names them.
enum class PadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight };
enum class PadButton {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight
};

/// Headless SDL: no window, the dummy video driver if anything asks for one.
void UseHeadlessSdl();
/// Starts / stops SDL's event queue on its own (no window, no input layer).
bool InitSdlEvents();
void QuitSdlEvents();
/// SDL's message for the last failed call.
std::string SdlError();

SdlEvent KeyEvent(engine::KeyCode key, bool down, bool repeat = false);
/// A key the game has no code for (the media play key).
SdlEvent UnmappedKeyEvent(bool down);
SdlEvent TextEvent(const char* utf8);
/// Window coordinates: y grows downward, as the platform reports them.
SdlEvent MouseMotion(int x, int y, int dx, int dy);
/// `fromTouch`: the mouse event SDL makes up from a touch (its "touch mouse" id).
SdlEvent MouseButtonEvent(engine::MouseButton button, bool down, int x, int y, bool fromTouch = false);
SdlEvent WheelEvent(float x, float y);
/// Normalised 0..1 coordinates from the top-left corner.
SdlEvent FingerEvent(FingerPhase phase, int64_t finger, float x, float y);
SdlEvent WindowFocusLost();
SdlEvent WindowFocusGained();
SdlEvent WindowResized(int width, int height);
SdlEvent UserEvent();
SdlEvent QuitEvent();
/// `type` (one of the types above, see EventType) with the rest of the event taken from
/// `bytes` as they stand, zero-padded: for fuzzing the input layer with arbitrary field values.
SdlEvent RawEvent(uint32_t type, std::span<const uint8_t> bytes);

/// The type numbers of events, as received through `const void*` hooks.
enum class EventKind {
  KeyDown, KeyUp, TextInput, MouseMotion, MouseButtonDown, MouseButtonUp, MouseWheel, FingerDown,
  FingerMotion, FingerUp, ControllerAxis, ControllerButtonDown, ControllerButtonUp,
  ControllerRemoved, Window, User, Quit
};
uint32_t EventType(EventKind kind);
/// The type of an event received through a hook.
uint32_t TypeOf(const void* sdlEvent);

/// Puts the event on SDL's queue; false (see SdlError) when SDL refused it.
bool Push(const SdlEvent& e);
/// Hands the event straight to the input layer, as its pump would.
void Send(engine::Input& input, const SdlEvent& e);

/// One of SDL's virtual game controllers, attached on construction, detached on destruction.
class VirtualPad {
 public:
  VirtualPad();
  ~VirtualPad();
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  /// False (see SdlError) when SDL could not attach it.
  bool Attached() const { return index_ >= 0; }
  /// Opens the pad's joystick once the platform layer has seen it attach (true when found).
  bool Open();
  /// -32768..32767 (triggers rest at -32768).
  void SetAxis(PadAxis axis, int16_t value);
  void SetButton(PadButton button, bool down);
  /// Detaches now (the destructor then does nothing).
  void Detach();

 private:
  int index_ = -1;
  int32_t instanceId_ = -1;
  void* joystick_ = nullptr;  // SDL_Joystick, owned by the input layer's controller
};

/// What SDL reports of the display a window is on (the screen tests compare against it).
struct DisplayFacts {
  bool reportsDpi = false;  ///< the display reports a diagonal DPI
  float dpi = 0;
  int width = 0, height = 0, refreshRate = 0;
};
/// Facts of the display of the native window handle (an SDL_Window); false when SDL cannot say.
bool QueryDisplay(void* nativeWindow, DisplayFacts& out);

}  // namespace floppet_test
