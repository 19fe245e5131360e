#pragma once
// The application reaches the multiplayer screens through these hooks (it keeps them under its
// own names, App::showLobbyList and so on). The menu system installs them when it is built and
// takes them away when it goes; each looks its screen up when called, so a screen that has never
// been shown is found too.
#include <functional>

struct MultiplayerScreens {
  /// The lobby list screen; none: the main menu stands in for it.
  static inline std::function<void()> showLobbyList;
  /// Whether the lobby list screen is the active one, and that screen's back.
  static inline std::function<bool()> lobbyListActive;
  static inline std::function<void()> lobbyListBack;
  /// The join-private-lobby screen, which searches for the invitation's lobby and joins it.
  static inline std::function<void()> showJoinPrivateLobby;
  /// The multiplayer lobby screen as the main screen, and its level picture and title bound
  /// again after the lobby level changed.
  static inline std::function<void()> showLobbyMenu;
  static inline std::function<void()> rebindLobbyLevel;
  /// The multiplayer menu (the screen a left lobby returns to); none: the main menu.
  static inline std::function<void()> showMultiplayerMenu;
};

/// Sets the hooks.
void InstallMultiplayerScreenHooks();
/// Clears them (the application then falls back to the main menu, as without the screens).
void ClearMultiplayerScreenHooks();
