/*
 * Runs one search per focus, as a race between a lobby listing and a time-out routine. Whichever
 * settles it first sets isDone, and OnLobbiesReceived ignores anything that arrives later or while
 * the screen has no focus. A usable listing goes on to ScreenServices::joinGame, while a failure
 * swaps the waiting text for the failure text and return button.
 */
#include "menus/MultiplayerJoinPrivateLobby.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/ui/EventSystem.h"
#include "menus/Dialogs.h"
#include "menus/LobbyListing.h"
#include "menus/MenuSystem.h"
#include "menus/ScreenServices.h"
#include "multiplayer/NetGame.h"

using Multiplayer::NetGame;

namespace {

Multiplayer::NetTransport* Transport() { return NetGame::instance ? NetGame::instance->transport : nullptr; }

void ShowObject(engine::Object* o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

void MultiplayerJoinPrivateLobby::Show() { MenuSystem::ShowMainMenu<MultiplayerJoinPrivateLobby>(false); }

void MultiplayerJoinPrivateLobby::OnGotFocus() {
  MenuTransition::OnGotFocus();
  // The flags are reset before the listing is requested, because OnLobbiesReceived drops its input
  // unless hasFocus is set and isDone is clear. The direct failure calls below depend on this too.
  hasFocus = true;
  isDone = false;
  SetUIState(false);
  // A time-out left from an earlier focus is stopped first, or it could end the new search too
  // soon.
  if (timeoutRunning_) StopRoutine(timeout_);
  timeout_ = StartRoutine(WaitForTimeout());
  timeoutRunning_ = true;
  Multiplayer::NetTransport* transport = Transport();
  if (!transport || !transport->SupportsLobbyListings()) {
    OnLobbiesReceived(nullptr);
    return;
  }
  // The listing may answer after the screen is gone; the Ref then yields null and the answer is
  // dropped.
  engine::Ref<MultiplayerJoinPrivateLobby> self(this);
  try {
    transport->ListLobbies([self](const std::vector<const Multiplayer::NetTransport::ILobbyEntry*>& lobbies) {
      if (MultiplayerJoinPrivateLobby* screen = self.Get()) screen->OnLobbiesReceived(&lobbies);
    });
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Lobby listing failed: ") + e.what());
    OnLobbiesReceived(nullptr);
  }
}

void MultiplayerJoinPrivateLobby::OnLostFocus() {
  SetUIState(false);
  if (timeoutRunning_) StopRoutine(timeout_);
  timeoutRunning_ = false;
  hasFocus = false;
}

void MultiplayerJoinPrivateLobby::SetUIState(bool hasFailed) {
  ShowObject(descriptionStartText ? &descriptionStartText->GetObject() : nullptr, !hasFailed);
  ShowObject(descriptionFailText ? &descriptionFailText->GetObject() : nullptr, hasFailed);
  ShowObject(returnButton ? &returnButton->GetObject() : nullptr, hasFailed);
  // The return button takes the selection, so it can be used without a pointer.
  if (hasFailed && returnButton)
    if (engine::EventSystem* es = engine::EventSystem::Current()) es->SetSelectedGameObject(&returnButton->GetObject());
}

engine::Routine MultiplayerJoinPrivateLobby::WaitForTimeout() {
  co_await engine::SecondsUnscaled(SEARCH_TIMEOUT);
  // Cleared as the routine ends, so that later code does not try to stop a finished routine.
  timeoutRunning_ = false;
  isDone = true;
  if (hasFocus) SetUIState(true);
}

void MultiplayerJoinPrivateLobby::OnLobbiesReceived(const std::vector<const Multiplayer::NetTransport::ILobbyEntry*>* lobbies) {
  if (!hasFocus || isDone) return;
  if (!lobbies) {
    isDone = true;
    SetUIState(true);
    return;
  }
  if (lobbies->empty() || !lobbies->front()) return;  // the time-out decides
  // Marked done before joining, so a further listing cannot start a second join and the stopped
  // time-out cannot show the failure text over it.
  isDone = true;
  if (timeoutRunning_) StopRoutine(timeout_);
  timeoutRunning_ = false;
  const std::shared_ptr<LobbyListing> lobby = LobbyListing::From(*lobbies->front());
  engine::Log::Info(std::string(kJoiningLog) + engine::LogSafe(lobby->name));
  Dialogs::HideProgress(nullptr, 0);
  ScreenServices::joinGame(lobby->lobbyId);
}

void MultiplayerJoinPrivateLobby::ReturnButtonClick() {
  if (Multiplayer::NetTransport* t = Transport()) t->LeaveGame();
  Dialogs::HideProgress(nullptr, 0);
  MenuSystem::ShowMainMenu(false, false);
}
