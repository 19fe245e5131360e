#pragma once
// Builds SDL events the way the platform sends them, for the input tests.
#include <SDL.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/input/InputAction.h"
#include "engine/input/SdlKeys.h"

namespace engine::testing_support {

/// Headless SDL: no window, the dummy video driver if anything asks for one.
inline void UseHeadlessSdl() { SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy"); }

inline SDL_Event KeyEvent(KeyCode key, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = SdlFromKey(key);
  return e;
}

inline SDL_Event TextEvent(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
  return e;
}

/// Window coordinates: y grows downward, as the platform reports them.
inline SDL_Event MouseMotion(int x, int y, int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

inline SDL_Event MouseButtonEvent(Uint8 button, bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  return e;
}

inline SDL_Event WheelEvent(float x, float y) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.preciseX = x;
  e.wheel.preciseY = y;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  return e;
}

/// Normalised 0..1 coordinates from the top-left corner.
inline SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.pressure = 1.0f;
  return e;
}

inline void Send(Input& input, const SDL_Event& e) { input.ProcessEvent(&e); }

/// Four actions "<prefix> Left/Right/Down/Up" bound to the four directions of one stick, and
/// their two-axis action, as the figure's controls bind walking and looking.
struct StickActions {
  InputAction* left;
  InputAction* right;
  InputAction* down;
  InputAction* up;
  InputTwoAxisAction* axis;
};

inline StickActions BindStick(InputActionSet& set, const std::string& prefix, StickId stick) {
  bool l = stick == StickId::Left;
  StickActions a{};
  a.left = &set.CreateAction(prefix + " Left");
  a.right = &set.CreateAction(prefix + " Right");
  a.down = &set.CreateAction(prefix + " Down");
  a.up = &set.CreateAction(prefix + " Up");
  using T = InputControlType;
  a.left->AddDefaultBinding(Binding::Control(l ? T::LeftStickLeft : T::RightStickLeft));
  a.right->AddDefaultBinding(Binding::Control(l ? T::LeftStickRight : T::RightStickRight));
  a.down->AddDefaultBinding(Binding::Control(l ? T::LeftStickDown : T::RightStickDown));
  a.up->AddDefaultBinding(Binding::Control(l ? T::LeftStickUp : T::RightStickUp));
  a.axis = &set.CreateTwoAxisAction(*a.left, *a.right, *a.down, *a.up);
  return a;
}

}  // namespace engine::testing_support
