#pragma once
// App reaches the multiplayer screens through its hooks (core/app cannot include the menus'
// screens). The menu system installs them when it is built and takes them away when it goes;
// each looks its screen up when called, so a screen that has never been shown is found too.

/// Sets App's lobby, lobby-list, join-private-lobby and multiplayer-menu hooks.
void InstallMultiplayerScreenHooks();
/// Clears them (App then falls back to the main menu, as without the screens).
void ClearMultiplayerScreenHooks();
