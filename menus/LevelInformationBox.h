#pragma once
// The lines of a lobby information panel: the lobby's level, players, and the lobby's switches,
// each a translated label, a colon and a value. The translations of the nine labels are kept in
// one table shared by every panel and refreshed when the language changes. The panel remembers
// what it showed last (nothing yet, at first). Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

class LevelInformationBox : public engine::Component {
 public:
  static constexpr int kMaxStringLength = 128;
  static constexpr uint8_t kTriStateBoolFalse = 0, kTriStateBoolTrue = 1, kTriStateBoolUnInit = 2;
  /// The labels' terms, in the order their indices name them.
  static constexpr std::array<std::string_view, 9> sInformationStrings = {
      "MENU/COMMON/Enabled",           "MENU/COMMON/Disabled",
      "MULTIPLAYER/LOBBYINFO.InGame",  "MULTIPLAYER/LOBBYINFO.InLobby",
      "MULTIPLAYER/LOBBYINFO.Players", "MULTIPLAYER/LOBBYINFO.LobbyLevel",
      "MULTIPLAYER/LOBBYSETTINGS.GameInProgress", "MULTIPLAYER/LOBBYSETTINGS.LockLevel",
      "MULTIPLAYER/LOBBYSETTINGS.InviteOnly"};
  static constexpr int sNumberInformationStrings = 9;
  /// Their translations.
  static std::array<std::string, 9> sLocalisedStrings;

  engine::Ref<engine::RawImage> LevelImage;
  engine::Ref<engine::Text> LevelText, LaunchedText, LobbyNameText, MaxPlayersText, InviteText, JoinGameInProgressText,
      LockLevelText;

  /// What was shown last; all bits set / kTriStateBoolUnInit: nothing yet.
  uint64_t previousLevelID = UINT64_MAX;
  uint32_t previousPlayersCurrent = UINT32_MAX, previousPlayersMax = UINT32_MAX;
  uint8_t previousJoinInGameProgress = kTriStateBoolUnInit, previousInviteOnly = kTriStateBoolUnInit,
          previousLockLevel = kTriStateBoolUnInit, previousInGame = kTriStateBoolUnInit;

  /// Translates the nine labels.
  static void GetInformationStrings();
  void InitPrevious();
  /// "<lobby level label>: <title>".
  static std::string MakeLobbyTitle(std::string_view lobbyTitle);
  /// "<label stringID>: <currentPlayers + 1>/<maxPlayers>" (the host counts as well); remembers
  /// both numbers. An index outside the table gives an empty label.
  std::string MakePlayers(uint32_t currentPlayers, uint32_t maxPlayers, int stringID);
  /// "<label stringID>: <enabled when flag is 1, else disabled>".
  static std::string MakeFlag(uint8_t flag, int stringID);
  /// Empties the lines and the picture.
  void ClearDisplay();
  /// Shows the invite line only where invitations can be sent; with no lobby (`hasData` false)
  /// an active panel is cleared and hidden.
  void UpdateDisplay(bool hasData);

  void OnBuilt() override;
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  static const std::string& Label(int stringID);

  engine::Event<>::Token localisationToken_ = 0;
  bool subscribed_ = false;
};
