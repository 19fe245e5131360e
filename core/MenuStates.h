#pragma once
// Whether menus are up and which text entry owns the keyboard: the menu framework keeps these
// and the figure's controls, the chat and the console read them, so they live below all of
// those. Main thread only; plain values.

/// Which text entry owns the keyboard; the menus ignore keys unless it is None.
/// TextField: a screen's text field is being edited (the level browser's folder field).
enum class KeyboardState { None = 0, Shell = 1, NetChat = 2, BindKeyboardKey = 3, Dialog = 4, TextField = 5 };
enum class MenuSystemState { Inactive = 0, MainMenu = 1, PauseMenu = 2 };

struct MenuStates {
  static inline KeyboardState keyboardState = KeyboardState::None;
  static inline MenuSystemState state = MenuSystemState::Inactive;

  /// No menu up, nobody owns the keyboard (tests and a restart within one process).
  static void Reset() {
    keyboardState = KeyboardState::None;
    state = MenuSystemState::Inactive;
  }
};
