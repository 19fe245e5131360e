#pragma once
// Joining an invitation: App has put the invitation's search token and password into the
// transport before opening this screen, so a listing holds at most the one lobby with that
// token. The first lobby listed is joined (the transport sends the invitation's password);
// nothing within SEARCH_TIMEOUT shows the failure text and the return button. The search starts
// again each time the screen gets the focus. Main thread only.
#include <vector>

#include "engine/scene/Routine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menus/MenuTransition.h"
#include "multiplayer/NetTransport.h"

class MultiplayerJoinPrivateLobby : public MenuTransition {
 public:
  /// Seconds of unscaled time the search waits for the lobby.
  static constexpr double SEARCH_TIMEOUT = 10.0;
  static constexpr const char* kJoiningLog = "[MultiplayerJoinPrivateLobby] Joining lobby: ";

  engine::Ref<engine::Text> descriptionStartText, descriptionFailText;
  engine::Ref<engine::Button> returnButton;
  bool hasFocus = false;
  /// The search has ended (joined, failed or timed out).
  bool isDone = false;

  /// Starts the search: the waiting text, the time-out, the listing.
  void OnGotFocus() override;
  void OnLostFocus() override;

  /// The waiting text, or the failure text with the return button.
  void SetUIState(bool hasFailed);
  /// A listing: joins its first lobby; an empty one waits for the time-out; none fails at once.
  void OnLobbiesReceived(const std::vector<const Multiplayer::NetTransport::ILobbyEntry*>* lobbies);
  /// Stops the listing client, back to the main menu.
  void ReturnButtonClick();

  /// Shows this screen as a main-menu screen (App's way here with an invitation).
  static void Show();

 private:
  engine::Routine WaitForTimeout();
  engine::RoutineHandle timeout_{};
  bool timeoutRunning_ = false;
};
