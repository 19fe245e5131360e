/*
 * Maps SDL key symbols to engine key codes and back. Letters and digits are converted by their
 * distance from the start of their range; the other keys go through one table that both directions
 * search, so a pair added there works both ways.
 */
#include "engine/input/SdlKeys.h"

#include <array>
#include <utility>

namespace engine {
namespace {

// Keys that are not letters or digits.
constexpr std::pair<SDL_Keycode, KeyCode> kTable[] = {
    {SDLK_KP_0, KeyCode::Keypad0}, {SDLK_KP_1, KeyCode::Keypad1}, {SDLK_KP_2, KeyCode::Keypad2},
    {SDLK_KP_3, KeyCode::Keypad3}, {SDLK_KP_4, KeyCode::Keypad4}, {SDLK_KP_5, KeyCode::Keypad5},
    {SDLK_KP_6, KeyCode::Keypad6}, {SDLK_KP_7, KeyCode::Keypad7}, {SDLK_KP_8, KeyCode::Keypad8},
    {SDLK_KP_9, KeyCode::Keypad9}, {SDLK_KP_PERIOD, KeyCode::KeypadPeriod},
    {SDLK_KP_DIVIDE, KeyCode::KeypadDivide}, {SDLK_KP_MULTIPLY, KeyCode::KeypadMultiply},
    {SDLK_KP_MINUS, KeyCode::KeypadMinus}, {SDLK_KP_PLUS, KeyCode::KeypadPlus},
    {SDLK_KP_ENTER, KeyCode::KeypadEnter},
    {SDLK_F1, KeyCode::F1}, {SDLK_F2, KeyCode::F2}, {SDLK_F3, KeyCode::F3}, {SDLK_F4, KeyCode::F4},
    {SDLK_F5, KeyCode::F5}, {SDLK_F6, KeyCode::F6}, {SDLK_F7, KeyCode::F7}, {SDLK_F8, KeyCode::F8},
    {SDLK_F9, KeyCode::F9}, {SDLK_F10, KeyCode::F10}, {SDLK_F11, KeyCode::F11},
    {SDLK_F12, KeyCode::F12},
    {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_RETURN, KeyCode::Return}, {SDLK_SPACE, KeyCode::Space},
    {SDLK_TAB, KeyCode::Tab}, {SDLK_BACKSPACE, KeyCode::Backspace},
    {SDLK_BACKQUOTE, KeyCode::BackQuote}, {SDLK_MINUS, KeyCode::Minus},
    {SDLK_EQUALS, KeyCode::Equals}, {SDLK_LEFTBRACKET, KeyCode::LeftBracket},
    {SDLK_RIGHTBRACKET, KeyCode::RightBracket}, {SDLK_BACKSLASH, KeyCode::Backslash},
    {SDLK_SEMICOLON, KeyCode::Semicolon}, {SDLK_QUOTE, KeyCode::Quote},
    {SDLK_COMMA, KeyCode::Comma}, {SDLK_PERIOD, KeyCode::Period}, {SDLK_SLASH, KeyCode::Slash},
    {SDLK_INSERT, KeyCode::Insert}, {SDLK_DELETE, KeyCode::Delete}, {SDLK_HOME, KeyCode::Home},
    {SDLK_END, KeyCode::End}, {SDLK_PAGEUP, KeyCode::PageUp}, {SDLK_PAGEDOWN, KeyCode::PageDown},
    {SDLK_UP, KeyCode::UpArrow}, {SDLK_DOWN, KeyCode::DownArrow},
    {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_LSHIFT, KeyCode::LeftShift}, {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LCTRL, KeyCode::LeftControl}, {SDLK_RCTRL, KeyCode::RightControl},
    {SDLK_LALT, KeyCode::LeftAlt}, {SDLK_RALT, KeyCode::RightAlt},
    {SDLK_LGUI, KeyCode::LeftCommand}, {SDLK_RGUI, KeyCode::RightCommand},
    {SDLK_CAPSLOCK, KeyCode::CapsLock}, {SDLK_PRINTSCREEN, KeyCode::Print},
    {SDLK_PAUSE, KeyCode::Pause},
};

}  // namespace

// Letters rely on both enumerations running from A to Z without gaps: SDLK_c lies 2 after SDLK_a,
// so it becomes the code 2 after KeyCode::A. Digits work the same way from 0. Reordering either
// run in KeyCode would silently shift the results.
KeyCode KeyFromSdl(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
  if (sym >= SDLK_0 && sym <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
  // A linear scan is enough for a table this short. The first match wins, so a symbol or key code
  // listed twice would always resolve to its earlier row.
  for (const auto& [s, k] : kTable)
    if (s == sym) return k;
  // Symbols outside both ranges and the table end here, so callers must be ready for None.
  return KeyCode::None;
}

// The inverse of KeyFromSdl: the same two ranges are tested first, then the same table is read
// from its other column. A key code with no row gives SDLK_UNKNOWN, as None does.
SDL_Keycode SdlFromKey(KeyCode key) {
  int k = static_cast<int>(key);
  if (key >= KeyCode::A && key <= KeyCode::Z) return SDLK_a + (k - static_cast<int>(KeyCode::A));
  if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9)
    return SDLK_0 + (k - static_cast<int>(KeyCode::Alpha0));
  for (const auto& [s, kc] : kTable)
    if (kc == key) return s;
  return SDLK_UNKNOWN;
}

}  // namespace engine
