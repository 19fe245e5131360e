/*
 * On gaining focus, sets the lobby screen up from NetGame's static flags and its current instance,
 * then turns button presses into calls on the transport, ScreenServices or another menu.
 * RebindLevel looks up the current level through BindLevel, which draws it with picture_;
 * OnLostFocus releases that picture again. Every click handler first asks MenuSystem::CanInvoke
 * and does nothing when it refuses.
 */
#include "menus/MultiplayerLobbyMenu.h"

#include <stdexcept>

#include "character/MenuCameraEffects.h"
#include "content/WorkshopRepository.h"
#include "menus/Dialogs.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "menus/ConfirmMenus.h"
#include "menus/LevelSelectMenu2.h"
#include "menus/MenuSystem.h"
#include "menus/MultiplayerLobbyController.h"
#include "menus/MultiplayerLobbySettingsMenu.h"
#include "menus/ScreenServices.h"
#include "multiplayer/NetGame.h"

using Multiplayer::NetGame;

namespace {

// Null when there is no game instance or the instance has no transport, so callers test the result
// before using it.
Multiplayer::NetTransport* Transport() { return NetGame::instance ? NetGame::instance->transport : nullptr; }

bool CanInvite() {
  Multiplayer::NetTransport* t = Transport();
  return t && t->CanSendInvite();
}

void ShowButton(const engine::Ref<engine::Button>& b, bool on) {
  if (engine::Button* button = b.Get()) button->GetObject().SetActive(on);
}

engine::Object* ObjectOf(const engine::Ref<engine::Button>& b) { return b ? &b->GetObject() : nullptr; }

}  // namespace

void MultiplayerLobbyMenu::OnGotFocus() {
  const bool host = NetGame::isServer;
  if (engine::Text* t = titleText.Get()) {
    const char* key = !host ? "MULTIPLAYER/LOBBY.TitleClient"
                      : NetGame::friendly ? "MULTIPLAYER/LOBBY.TitleServerPrivate.Mobile"
                                          : "MULTIPLAYER/LOBBY.TitleServerPublic.Mobile";
    t->SetText(Dialogs::T(key));
  }
  const bool invite = CanInvite();
  ShowButton(inviteButton, invite);
  if (engine::Button* b = selectLevelButton.Get()) b->SetInteractable(host);
  ShowButton(otherSelectLevelButton, host);
  ShowButton(startGameButton, host);
  ShowButton(settingsButton, host);
  // Has to come before RebindLevel, which looks the level up in this repository and would
  // otherwise miss built-in levels that are not loaded yet.
  if (WorkshopRepository* repo = WorkshopRepository::instance) repo->LoadBuiltinLevels(false);
  RebindLevel();
  RebindSettings();
  // Picked before the base call below, so the base step already sees the choice for the current
  // role. A client that cannot invite, for example, gets the leave button.
  defaultElement = host ? ObjectOf(startGameButton) : invite ? ObjectOf(inviteButton) : ObjectOf(leaveButton);
  MenuTransition::OnGotFocus();
}

void MultiplayerLobbyMenu::OnLostFocus() { picture_.Release(); }

bool MultiplayerLobbyMenu::BindLevel(uint64_t id) {
  // The callback writes into this local through a reference, and the result is read right after
  // the call, so GetLevel has to run the callback before it returns.
  std::shared_ptr<WorkshopLevelMetadata> found;
  if (WorkshopRepository* repo = WorkshopRepository::instance)
    repo->levelRepo.GetLevel(id, [&found](std::shared_ptr<WorkshopLevelMetadata> l) { found = std::move(l); });
  if (found) {
    picture_.Show(found, levelThumbnail.Get(), levelName.Get());
    return true;
  }
  // The name label is left out of this call because its text is set by hand on the next line.
  picture_.Show(nullptr, levelThumbnail.Get(), nullptr);
  if (engine::Text* name = levelName.Get()) name->SetText(kMissingLevelName);
  return false;
}

void MultiplayerLobbyMenu::RebindLevel() {
  NetGame* net = NetGame::instance;
  // Without a game instance the level asked for is 0. If currentLevel is 7 and 7 is unknown, the
  // code below sets it to 0, the host announces 0, and level 0 is bound.
  if (BindLevel(net ? net->currentLevel : 0)) return;
  // Only one fallback: when level 0 is missing as well, the host's level change below calls
  // back in here, and that call must not fall back again.
  if (fallingBack_) return;
  fallingBack_ = true;
  // Must precede changeLobbyLevel: a nested RebindLevel reads currentLevel again and has to find 0
  // there, not the unknown id.
  if (net) net->currentLevel = 0;
  if (NetGame::isServer) ScreenServices::changeLobbyLevel(0);
  // A client makes no level change of its own above, so this call is what puts level 0 on its
  // screen.
  BindLevel(0);
  fallingBack_ = false;
}

void MultiplayerLobbyMenu::SelectLevelClick() {
  if (!MenuSystem::CanInvoke()) return;
  LevelSelectMenu2::PrepareMultiplayerSelection(LevelSelectMenuMode::Multiplayer);
  TransitionForward<LevelSelectMenu2>(0.3f, 0.3f);
}

void MultiplayerLobbyMenu::StartGameClick() {
  if (!MenuSystem::CanInvoke()) return;
  ScreenServices::startGameServer(NetGame::instance ? NetGame::instance->currentLevel : 0);
}

void MultiplayerLobbyMenu::SettingsClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionForward<MultiplayerLobbySettingsMenu>(0.3f, 0.3f);
}

void MultiplayerLobbyMenu::InviteClick() {
  if (!MenuSystem::CanInvoke()) return;
  Multiplayer::NetTransport* t = Transport();
  if (!t || !t->CanSendInvite()) return;
  // A failed invitation is only logged; the exception does not leave the click handler and the
  // lobby screen stays as it is.
  try {
    t->SendInvite();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Invite failed: ") + e.what());
  }
}

void MultiplayerLobbyMenu::LeaveClick() {
  if (!MenuSystem::CanInvoke()) return;
  ConfirmMenu::MultiplayerLeaveLobby();
}

void MultiplayerLobbyMenu::HideUIClick() {
  if (!MenuSystem::CanInvoke()) return;
  if (MultiplayerLobbyController* c = MultiplayerLobbyController::instance) c->HideUI();
}

void MultiplayerLobbyMenu::FrameTick() {
  MenuTransition::FrameTick();
  // Another active menu keeps the command button for itself. When no MenuSystem exists this test
  // does not stop the tick.
  if (MenuSystem::instance && MenuSystem::instance->activeMenu.Get() != this) return;
  if (engine::Input::HasInstance() &&
      engine::Input::Instance().ActiveDevice().GetControl(engine::InputControlType::Command).WasPressed())
    HideUIClick();
}

void MultiplayerLobbyMenu::ApplyMenuEffects() { MenuCameraEffects::FadeInLobby(); }
