/*
 * Translates between key codes and display names through one table indexed by the enum's value.
 * Both directions read that table, so a key added to the enum needs its name at the same position.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <string>

namespace engine {
namespace {

// Display names in enum order.
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Keypad 0", "Keypad 1", "Keypad 2", "Keypad 3", "Keypad 4", "Keypad 5", "Keypad 6",
    "Keypad 7", "Keypad 8", "Keypad 9",
    "Keypad Period", "Keypad Divide", "Keypad Multiply", "Keypad Minus", "Keypad Plus",
    "Keypad Enter",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Escape", "Return", "Space", "Tab", "Backspace", "Back Quote", "Minus", "Equals",
    "Left Bracket", "Right Bracket", "Backslash", "Semicolon", "Quote", "Comma", "Period", "Slash",
    "Insert", "Delete", "Home", "End", "Page Up", "Page Down",
    "Up Arrow", "Down Arrow", "Left Arrow", "Right Arrow",
    "Left Shift", "Right Shift", "Left Control", "Right Control", "Left Alt", "Right Alt",
    "Left Command", "Right Command",
    "Caps Lock", "Print", "Pause",
};

}  // namespace

// Count and values outside the enum give "None" as well.
std::string_view KeyName(KeyCode key) {
  int i = static_cast<int>(key);
  if (i < 0 || i >= kKeyCodeCount) return kNames[0];
  return kNames[static_cast<size_t>(i)];
}

// The match is exact, including case and spaces: "Left Shift" is found, "left shift" is not. The
// search starts past None, so an unknown name and "None" itself give the same answer.
KeyCode KeyFromName(std::string_view name) {
  for (int i = 1; i < kKeyCodeCount; ++i)
    if (kNames[static_cast<size_t>(i)] == name) return static_cast<KeyCode>(i);
  return KeyCode::None;
}

}  // namespace engine
