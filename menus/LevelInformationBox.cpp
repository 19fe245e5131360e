/*
 * Builds the text of a lobby panel from a static table of translated labels and clears or hides
 * the panel when there is no lobby. The table is filled when a panel is built and again by the
 * localisation event; the Make functions read it by index. The previous... fields belong to each
 * panel and go back to their "nothing shown" values on activation.
 */
#include "menus/LevelInformationBox.h"

#include "core/LocalizationManager.h"
#include "multiplayer/NetGame.h"

std::array<std::string, 9> LevelInformationBox::sLocalisedStrings;

void LevelInformationBox::GetInformationStrings() {
  for (size_t i = 0; i < sInformationStrings.size(); ++i) sLocalisedStrings[i] = ScriptLocalization::Get(sInformationStrings[i]);
}

const std::string& LevelInformationBox::Label(int stringID) {
  static const std::string none;
  // An index outside 0 to 8 yields a shared empty string, so the returned reference stays valid
  // and callers need no check of their own.
  if (stringID < 0 || stringID >= sNumberInformationStrings) return none;
  return sLocalisedStrings[static_cast<size_t>(stringID)];
}

void LevelInformationBox::InitPrevious() {
  // The largest values stand for "nothing shown", since 0 is an ordinary count or id.
  previousLevelID = UINT64_MAX;
  previousPlayersCurrent = previousPlayersMax = UINT32_MAX;
  previousJoinInGameProgress = previousInviteOnly = previousLockLevel = previousInGame = kTriStateBoolUnInit;
}

std::string LevelInformationBox::MakeLobbyTitle(std::string_view lobbyTitle) {
  return ScriptLocalization::Get("MULTIPLAYER/LOBBYINFO.LobbyLevel") + ": " + std::string(lobbyTitle);
}

std::string LevelInformationBox::MakePlayers(uint32_t currentPlayers, uint32_t maxPlayers, int stringID) {
  previousPlayersCurrent = currentPlayers;
  previousPlayersMax = maxPlayers;
  // Widened to 64 bits before adding 1, so the largest 32-bit count gives 4294967296 rather than
  // wrapping to 0. With 3 current and 8 at most, the text ends in "4/8".
  return Label(stringID) + ": " + std::to_string(static_cast<uint64_t>(currentPlayers) + 1) + "/" + std::to_string(maxPlayers);
}

std::string LevelInformationBox::MakeFlag(uint8_t flag, int stringID) {
  // Only 1 reads as enabled; 0 and the uninitialised value 2 both read as disabled.
  return Label(stringID) + ": " + ScriptLocalization::Get(flag == 1 ? "MENU/COMMON/Enabled" : "MENU/COMMON/Disabled");
}

void LevelInformationBox::ClearDisplay() {
  for (const auto* t : {&MaxPlayersText, &JoinGameInProgressText, &InviteText, &LockLevelText, &LaunchedText, &LevelText})
    if (engine::Text* text = t->Get()) text->SetText("");
  if (engine::RawImage* image = LevelImage.Get()) image->SetTexture(nullptr);
}

void LevelInformationBox::UpdateDisplay(bool hasData) {
  if (engine::Text* invite = InviteText.Get()) {
    // The invite line needs a game, a transport and the transport's consent; without any one of
    // them it is hidden.
    auto* game = Multiplayer::NetGame::instance;
    invite->GetObject().SetActive(game && game->transport && game->transport->CanSendInvite());
  }
  if (!hasData && GetObject().ActiveSelf()) {
    ClearDisplay();
    GetObject().SetActive(false);
  }
}

void LevelInformationBox::OnBuilt() {
  auto& changed = LocalizationManager::OnLocalisation();
  // Dropping the earlier subscription first keeps a panel that is built twice from being called
  // twice.
  if (subscribed_) changed.Unsubscribe(localisationToken_);
  // The callback captures no panel, because the table it fills is static.
  localisationToken_ = changed.Subscribe([] { GetInformationStrings(); });
  subscribed_ = true;
  GetInformationStrings();
}

void LevelInformationBox::OnActivated() { InitPrevious(); }

void LevelInformationBox::OnDeactivated() {
  if (subscribed_) LocalizationManager::OnLocalisation().Unsubscribe(localisationToken_);
  subscribed_ = false;
  StopAllRoutines();
}
