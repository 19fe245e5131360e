/*
 * Keeps no copy of the settings: controls write to Options as they change, OnGotFocus reads them
 * back into the widgets, and StartLobby builds the hosting data from Options alone. A level picked
 * in the browser therefore appears when this screen regains the focus. The open state of the
 * drop-down is likewise not stored but read from its list object.
 */
#include "menus/MultiplayerGameSettingsMenu.h"

#include "content/WorkshopRepository.h"
#include "core/save/Options.h"
#include "engine/ui/EventSystem.h"
#include "menus/LevelSelectMenu2.h"
#include "menus/MenuSystem.h"
#include "menus/MultiplayerMenu.h"
#include "menus/ScreenServices.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/transport/NetTransportSkiff.h"

using Multiplayer::NetGame;

namespace {

// A null object leaves the current selection as it was.
void Select(engine::Object* o) {
  if (engine::EventSystem* es = engine::EventSystem::Current(); es && o) es->SetSelectedGameObject(o);
}

template <typename T>
engine::Object* ObjectOf(const engine::Ref<T>& r) {
  return r ? &r->GetObject() : nullptr;
}

std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? std::string(t->GetText()) : std::string(); }

}  // namespace

void MultiplayerGameSettingsMenu::OnBuilt() {
  if (MenuSelector* s = maxPlayersSelector.Get()) s->onValueChanged.Subscribe([this](int v) { MaxPlayersChanged(v); });
  if (MenuToggle* t = lockGameLevel.Get()) t->onValueChanged.Subscribe([this](int v) { LockGameLevelChanged(v); });
}

void MultiplayerGameSettingsMenu::OnGotFocus() {
  MenuTransition::OnGotFocus();
  std::shared_ptr<WorkshopLevelMetadata> level;
  // The built-in levels are requested before the look-up, which uses a text key: stored level 3
  // becomes "builtin:3". Without a repository the level stays null, and the picture is still
  // updated with that null so that no earlier level remains on show.
  if (WorkshopRepository* repo = WorkshopRepository::instance) {
    repo->LoadBuiltinLevels(false);
    level = repo->levelRepo.GetItem("builtin:" + std::to_string(Options::lobbyLevel()));
  }
  picture_.Show(level, levelThumbnail.Get(), levelName.Get());
  if (MenuToggle* t = lockGameLevel.Get()) t->SelectIndex(Options::lobbyLockLevel());
  // The label borrows the text of the matching button, so the two wordings cannot drift apart.
  if (engine::Text* label = currentPrivacyLabel.Get())
    label->SetText(Options::lobbyInviteOnly() < 1 ? TextOf(publicButtonLabel) : TextOf(privateButtonLabel));
  // A stored limit of 8 selects index 6; MaxPlayersChanged(6) stores 8 again. Both offsets must
  // change together.
  if (MenuSelector* s = maxPlayersSelector.Get()) s->SelectIndex(Options::lobbyMaxPlayers() - 2);
}

void MultiplayerGameSettingsMenu::OnLostFocus() { picture_.Release(); }

void MultiplayerGameSettingsMenu::SelectLevelClick() {
  if (!MenuSystem::CanInvoke()) return;
  // The browser's mode is set before the transition, so it is in place when that screen opens.
  LevelSelectMenu2::PrepareMultiplayerSelection(LevelSelectMenuMode::MultiplayerSettings);
  TransitionForward<LevelSelectMenu2>(0.3f, 0.3f);
}

bool MultiplayerGameSettingsMenu::DropdownShown() const { return privacyDropdownList && privacyDropdownList->ActiveSelf(); }

void MultiplayerGameSettingsMenu::TogglePrivacyDropdown() {
  if (engine::Object* list = privacyDropdownList.Get()) list->SetActive(!list->ActiveSelf());
  Select(Options::lobbyInviteOnly() != 0 ? ObjectOf(privateButton) : ObjectOf(publicButton));
}

void MultiplayerGameSettingsMenu::SetPrivacy(bool isPrivate) {
  Options::SetLobbyInviteOnly(isPrivate ? 1 : 0);
  if (engine::Text* label = currentPrivacyLabel.Get()) label->SetText(TextOf(isPrivate ? privateButtonLabel : publicButtonLabel));
  CloseDropdown();
}

// The focus goes back to the button that opens the list, since the choice just focused is hidden
// along with the list.
void MultiplayerGameSettingsMenu::CloseDropdown() {
  if (engine::Object* list = privacyDropdownList.Get()) list->SetActive(false);
  Select(ObjectOf(gamePrivacyButton));
}

void MultiplayerGameSettingsMenu::ClickPrivateButton() { SetPrivacy(true); }
void MultiplayerGameSettingsMenu::ClickPublicButton() { SetPrivacy(false); }

void MultiplayerGameSettingsMenu::LockGameLevelChanged(int value) { Options::SetLobbyLockLevel(value); }

void MultiplayerGameSettingsMenu::MaxPlayersChanged(int value) { Options::SetLobbyMaxPlayers(value + 2); }

void MultiplayerGameSettingsMenu::StartLobby() {
  const bool isPrivate = Options::lobbyInviteOnly() > 0;
  // Set before hostGame, so the flag already matches the lobby's privacy when hosting begins.
  NetGame::friendly = isPrivate;
  Multiplayer::NetTransportSkiff::SkiffLobbyData data;
  data.isPrivate = isPrivate;
  data.maxPlayers = Options::lobbyMaxPlayers();
  data.levelIndex = Options::lobbyLevel();
  ScreenServices::hostGame(data);
}

void MultiplayerGameSettingsMenu::BackClick() {
  if (!MenuSystem::CanInvoke()) return;
  // The first back input only closes the open list; a second one leaves the screen.
  if (DropdownShown()) {
    CloseDropdown();
    return;
  }
  TransitionBack<MultiplayerMenu>(0.3f, 0.3f);
}
