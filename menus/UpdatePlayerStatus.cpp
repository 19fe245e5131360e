/*
 * Binds a list row to a roster index and passes the row's actions on to ChatManager. The roster
 * may have shrunk between UpdateStatus and a later click, so the handlers check the stored index
 * again before using it.
 */
#include "menus/UpdatePlayerStatus.h"

#include "engine/core/Log.h"
#include "menus/ChatManager.h"
#include "menus/MenuSystem.h"
#include "multiplayer/NetGame.h"

namespace {

// Refuses the unbound -1 and an index equal to the count; true also means that Instance can be
// used.
bool InRoster(int index) { return ChatManager::Instance && index >= 0 && index < ChatManager::Instance->GetChatUserCount(); }

}  // namespace

void UpdatePlayerStatus::SetColor(bool highlighted) {
  if (!PlayerSlotText) return;
  PlayerSlotText->SetColor(highlighted ? kHighlighted : m_DarkBackground ? kOnDark : kOnLight);
}

void UpdatePlayerStatus::UpdateButtonText(const std::string& text) {
  if (!PlayerSlotText) return;
  // Keeps markup typed into a player's name from being applied as styling.
  PlayerSlotText->SetSupportRichText(false);
  PlayerSlotText->SetText(text);
}

void UpdatePlayerStatus::UpdateStatus(int UserIndex, const std::string& PlayerTag, bool /*IsTalking*/, bool /*IsMuted*/) {
  m_iUserIndex = UserIndex;
  UpdateButtonText(PlayerTag);
  if (!KickButton) return;
  const bool canKick = Multiplayer::NetGame::isServer && ChatManager::Instance && ChatManager::Instance->CanKick(UserIndex);
  // Set in both directions, since a slot can be bound again to another player.
  KickButton->GetObject().SetActive(canKick);
}

void UpdatePlayerStatus::KickUser() {
  if (!MenuSystem::CanInvoke()) return;
  if (InRoster(m_iUserIndex)) ChatManager::Instance->KickPlayer(m_iUserIndex);
}

void UpdatePlayerStatus::ViewPlayerProfile() {
  engine::Log::Info("View profile : " + std::to_string(m_iUserIndex));
  if (InRoster(m_iUserIndex)) ChatManager::Instance->ViewPlayerProfile(m_iUserIndex);
}

void UpdatePlayerStatus::TogglePlayerMute() {
  if (!InRoster(m_iUserIndex)) return;
  const ChatUser& user = ChatManager::Instance->GetChatUserList()[static_cast<size_t>(m_iUserIndex)];
  ChatManager::Instance->ToggleChatUserMuteState(m_iUserIndex, !user.IsMuted);
}
