/*
 * Copies the stored lobby options onto the pickers when the screen gains focus, and writes picker
 * changes back through the handlers subscribed in OnBuilt. A handler stores the new value in
 * Options first and then, where the transport is concerned, calls an update method that takes no
 * value. The transport is looked up at each change, so a change made without one is still stored.
 */
#include "menus/MultiplayerLobbySettingsMenu.h"

#include "character/MenuCameraEffects.h"
#include "core/save/Options.h"
#include "menus/MenuSystem.h"
#include "menus/MultiplayerLobbyMenu.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetSessionHooks.h"

using Multiplayer::NetGame;

namespace {

Multiplayer::NetTransport* Transport() { return NetGame::instance ? NetGame::instance->transport : nullptr; }

template <typename T>
void Watch(const engine::Ref<T>& picker, std::function<void(int)> f) {
  // An unset picker is skipped, so the screen also works with some of its pickers missing.
  if (T* p = picker.Get()) p->onValueChanged.Subscribe(std::move(f));
}

}  // namespace

// Subscribing here and not in OnGotFocus matters: a new subscription on each visit would run the
// same handler several times for one change.
void MultiplayerLobbySettingsMenu::OnBuilt() {
  Watch(maxPlayersSelector, [this](int v) { MaxPlayersChanged(v); });
  Watch(inviteOnlySelector, [this](int v) { InviteOnlyChanged(v); });
  Watch(joingInProgressSelector, [this](int v) { JoinInProgressChanged(v); });
  Watch(levelProgressSelector, [this](int v) { LevelProgressChanged(v); });
}

void MultiplayerLobbySettingsMenu::OnGotFocus() {
  MenuTransition::OnGotFocus();
  if (MenuToggle* t = inviteOnlySelector.Get()) t->GetObject().SetActive(false);
  // The picker's first entry stands for two players, hence the offset: a stored limit of 8 selects
  // index 6. MaxPlayersChanged adds the 2 back, so both places must change together.
  if (MenuSelector* s = maxPlayersSelector.Get()) s->SelectIndex(Options::lobbyMaxPlayers() - 2);
  if (MenuToggle* t = inviteOnlySelector.Get()) t->SelectIndex(Options::lobbyInviteOnly());
  if (MenuToggle* t = joingInProgressSelector.Get()) t->SelectIndex(Options::lobbyJoinInProgress());
  if (MenuToggle* t = levelProgressSelector.Get()) t->SelectIndex(Options::lobbyLockLevel());
}

void MultiplayerLobbySettingsMenu::InviteOnlyChanged(int value) {
  if (!NetGame::friendly) return;
  Options::SetLobbyInviteOnly(value);
  if (Multiplayer::NetTransport* t = Transport()) t->UpdateLobbyType();
}

void MultiplayerLobbySettingsMenu::MaxPlayersChanged(int value) {
  Options::SetLobbyMaxPlayers(value + 2);
  if (Multiplayer::NetTransport* t = Transport()) t->UpdateLobbyPlayers();
  // The hook is a replaceable function and may be unset, so it is tested before the call.
  if (Multiplayer::NetSessionHooks::updateJoinable) Multiplayer::NetSessionHooks::updateJoinable(false);
}

void MultiplayerLobbySettingsMenu::JoinInProgressChanged(int value) {
  Options::SetLobbyJoinInProgress(value);
  if (Multiplayer::NetTransport* t = Transport()) t->UpdateJoinInProgress();
}

// Only stored; unlike the other three settings, this one is not passed on to the transport.
void MultiplayerLobbySettingsMenu::LevelProgressChanged(int value) { Options::SetLobbyLockLevel(value); }

void MultiplayerLobbySettingsMenu::BackClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionBack<MultiplayerLobbyMenu>(0.3f, 0.3f);
}

void MultiplayerLobbySettingsMenu::ApplyMenuEffects() { MenuCameraEffects::FadeInPauseMenu(); }
