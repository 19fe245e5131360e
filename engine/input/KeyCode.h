#pragma once
// The keys the game can ask about. Our own codes, so that no caller includes the platform's
// headers; the translation from SDL's key symbols lives in the input layer's source.
#include <string_view>

namespace engine {

enum class KeyCode {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadPeriod, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Escape, Return, Space, Tab, Backspace, BackQuote, Minus, Equals, LeftBracket, RightBracket,
  Backslash, Semicolon, Quote, Comma, Period, Slash,
  Insert, Delete, Home, End, PageUp, PageDown,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, LeftCommand, RightCommand,
  CapsLock, Print, Pause,
  Count
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

/// The key's display name ("A", "Space", "Left Shift"); "None" for None.
std::string_view KeyName(KeyCode key);
/// The key of a display name, or None.
KeyCode KeyFromName(std::string_view name);

}  // namespace engine
