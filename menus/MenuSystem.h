#pragma once
// The menu framework as the rest of the game calls it. The screens themselves (main menu, play
// menus, dialogs) are built on this; until they are, the operations keep the application state
// right and record what was asked, so the flows above can be followed and tested.
#include <string>
#include <vector>

/// Which text entry owns the keyboard; the menus ignore keys unless it is None.
enum class KeyboardState { None = 0, Shell = 1, NetChat = 2, BindKeyboardKey = 3, Dialog = 4 };
enum class MenuSystemState { Inactive = 0, MainMenu = 1, PauseMenu = 2 };

class MenuSystem {
 public:
  static KeyboardState keyboardState;
  static MenuSystemState state;

  /// Shows the main menu and sets the application state to Menu.
  static void ShowMainMenu(bool hideLogo = false, bool hideOldMenu = false);
  /// The pause menu: menu state PauseMenu.
  static void ShowPauseMenu();
  /// Fades the screen effects back to play and leaves the menus.
  static void HideMenus();
  /// Snaps the active screen out; menu state inactive.
  static void ExitMenus();
  /// Menu state inactive; the active screen fades out forwards.
  static void FadeOutActive();
  /// Whether hovering with the pointer moves the menu focus.
  static void FocusOnMouseOver(bool enable);
  static bool FocusesOnMouseOver() { return focusOnMouseOver; }

  /// Every operation called so far, by name ("ShowMainMenu", "HideMenus"...), oldest first.
  static const std::vector<std::string>& Calls() { return calls; }
  static void ResetStatics();

 private:
  static void Record(std::string call) { calls.push_back(std::move(call)); }
  static std::vector<std::string> calls;
  static bool focusOnMouseOver;
};
