/*
 * Keeps the player-action legend in step with the focused player slot and with the chat roster.
 * OnButtonUpdate notices a change of focus, moves the highlight and works out whether kicking is
 * allowed; the update methods then rebuild the texts from that stored state. Roster events and
 * SetEKickState redraw through the same methods. The roster entry is looked up again at each mute
 * redraw, so no pointer into the list is kept.
 */
#include "menus/MultiplayerMenuOptions.h"

#include "core/AppSate.h"
#include "core/LocalizationManager.h"
#include "engine/core/Log.h"
#include "menus/ChatManager.h"
#include "menus/UpdatePlayerStatus.h"

namespace {

void SetText(engine::Text* t, const std::string& s) {
  if (t) t->SetText(s);
}

/// The focused slot's roster index, when it lies within the roster.
const ChatUser* EntryOf(const UpdatePlayerStatus* slot) {
  // Null for no slot, no roster, or an index outside the list. With 3 users, indexes 0 to 2 give
  // an entry while -1 and 3 give null.
  if (!slot || !ChatManager::Instance) return nullptr;
  const int i = slot->GetButtonUserIndex();
  if (i < 0 || i >= ChatManager::Instance->GetChatUserCount()) return nullptr;
  return &ChatManager::Instance->GetChatUserList()[static_cast<size_t>(i)];
}

}  // namespace

void MultiplayerMenuOptions::OnFirstFrame() {
  if (ChatManager* roster = ChatManager::Instance) {
    listToken_ = roster->ChatListUpdated.Subscribe([this] { EOnChatListUpdated(); });
    userToken_ = roster->ChatUserUpdated.Subscribe([this](const ChatUserEventArgs& a) { EOnChatUserUpdated(a); });
    // Remembers that the tokens are real. If the roster did not exist on the first frame, nothing
    // is subscribed and OnDestroyed has nothing to undo.
    subscribed_ = true;
  }
  if (KickPlayerText2) KickPlayerText2->SetEnabled(false);
}

void MultiplayerMenuOptions::OnDestroyed() {
  // The roster may be gone before this component, in which case there is no event left to
  // unsubscribe from.
  if (!subscribed_ || !ChatManager::Instance) return;
  ChatManager::Instance->ChatListUpdated.Unsubscribe(listToken_);
  ChatManager::Instance->ChatUserUpdated.Unsubscribe(userToken_);
  subscribed_ = false;
}

void MultiplayerMenuOptions::SetEKickState(KickState s) {
  m_eKickState = s;
  UpdateKickPlayerText();
}

void MultiplayerMenuOptions::OnButtonUpdate(engine::Object* FocusedButton) {
  // Called every frame, so an unchanged focus must end here; otherwise the kick timer would be
  // reset and the texts rebuilt each frame.
  if (FocusedButton == m_selectedButton.Get()) return;
  // The old slot loses its highlight before the reference to it is overwritten below.
  if (m_UpdateButtonComponenet) m_UpdateButtonComponenet->SetColor(false);
  m_fKickingProcessTimer = 0;
  m_selectedButton = FocusedButton;
  m_UpdateButtonComponenet = FocusedButton ? FocusedButton->GetComponent<UpdatePlayerStatus>() : nullptr;
  if (m_UpdateButtonComponenet) {
    m_UpdateButtonComponenet->SetColor(true);
    // Index 0 is never kickable, and neither is anyone on a client. The flag is left alone when
    // focus moves to something that is not a slot, which is why UpdateKickPlayerText also tests
    // for a slot.
    m_bCanKickThisPlayer = AppStatus::IsServer() && m_UpdateButtonComponenet->GetButtonUserIndex() != 0;
  }
  shouldShow_ = m_UpdateButtonComponenet != nullptr;
  UpdatePlayerActionText();
}

void MultiplayerMenuOptions::UpdatePlayerActionText() {
  UpdateMuteText();
  UpdateKickPlayerText();
  UpdateViewProfileText();
}

void MultiplayerMenuOptions::UpdateMuteText() {
  const ChatUser* user = EntryOf(m_UpdateButtonComponenet.Get());
  // Without a roster entry the previous mute text simply stays.
  if (!user) return;
  if (!MutePlayer) {
    engine::Log::Warning("MUTE TEXT OBJECT MISSING !!");
    return;
  }
  SetText(MutePlayerGlyph.Get(), "*");
  SetText(MutePlayerText.Get(), ScriptLocalization::Get(user->IsMuted ? "MULTIPLAYER/VOICECHAT/UNMUTEPLAYER" : "MULTIPLAYER/VOICECHAT/MUTEPLAYER"));
}

void MultiplayerMenuOptions::UpdateKickPlayerText() {
  if (!KickPlayer) {
    engine::Log::Warning("KICK TEXT OBJECT MISSING!!");
    return;
  }
  SetText(KickPlayerGlyph.Get(), "");
  std::string text;
  switch (m_eKickState) {
    case KickState::Idle:
      text = ScriptLocalization::Get("MULTIPLAYER/VOICECHAT/KICKPLAYER");
      break;
    case KickState::KickingSomeone:
      text = ScriptLocalization::Get("MULTIPLAYER/VOICECHAT/KICKINGPLAYER");
      break;
    case KickState::RecentlyKicked: {
      text = ScriptLocalization::Get("MULTIPLAYER/VOICECHAT/PLAYERKICKEDMP");
      // Replaces the three characters of the first placeholder: "{0} left" with the name Ann would
      // become "Ann left". A translation without the placeholder is shown unchanged.
      const size_t at = text.find("{0}");
      if (at != std::string::npos) text.replace(at, 3, ChatManager::sRecentlyKickedPlayerName);
      break;
    }
  }
  // The message about a finished kick shows whatever has the focus, since the kicked player's slot
  // may no longer be there. Otherwise a kickable slot must be focused.
  KickPlayer->SetActive(m_eKickState == KickState::RecentlyKicked || (m_bCanKickThisPlayer && m_UpdateButtonComponenet));
  // The name in the text came from another device: plain text.
  for (engine::Text* label : {KickPlayerText.Get(), KickPlayerText2.Get()}) {
    if (!label) continue;
    label->SetSupportRichText(false);
    label->SetText(text);
  }
}

void MultiplayerMenuOptions::UpdateViewProfileText() {
  if (!ViewProfile) {
    engine::Log::Warning("PROFILE TEXT OBJECT MISSING!!");
    return;
  }
  SetText(ViewProfileGlyph.Get(), "");
  SetText(ViewProfileText.Get(), ScriptLocalization::Get("MULTIPLAYER/VOICECHAT/VIEWPLAYERPROFILE"));
}
