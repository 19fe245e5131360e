/*
 * Mirrors the chat roster into a fixed set of slots: roster entry i is drawn in slot i. The slots
 * are made once when the panel is built, and later roster events show, fill or hide them without
 * creating any. Both event handlers end in UpdateAllPlayerSlots, which finishes with
 * UpdateNavigation once the slots' visibility is settled. Without a roster at the first frame the
 * panel stays unsubscribed.
 */
#include "menus/PopulatePlayer.h"

#include <algorithm>

#include "core/LocalizationManager.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"
#include "menus/ChatManager.h"

void PopulatePlayer::OnBuilt() {
  for (int i = 0; i < MaxPlayerCount; ++i) AddButton();
  // The list is rebuilt from the children instead of from AddButton's results, so slots already
  // under the panel are collected too, and the clear prevents duplicates.
  m_arButtonList.clear();
  for (UpdatePlayerStatus* slot : GetObject().GetComponentsInChildren<UpdatePlayerStatus>(true)) {
    slot->m_DarkBackground = m_DarkBackground;
    m_arButtonList.emplace_back(slot);
  }
  m_NavigationObject = GetObject().GetComponent<AutoNavigation>();
  m_bIsGridList = GetObject().GetComponent<engine::GridLayoutGroup>() != nullptr;
  if (m_NavigationObject) {
    m_NavigationObject->fixedItemsPerGroup = m_bIsGridList;
    m_NavigationObject->SetItemsPerGroup(m_bIsGridList ? kItemsPerGroup : 0);
    // The kick buttons are pressed with the pointer; the controller moves between the slots.
    for (const auto& slot : m_arButtonList)
      if (slot && slot->KickButton) m_NavigationObject->ignoreObjects.emplace_back(slot->KickButton.Get());
  }
}

void PopulatePlayer::AddButton() {
  if (m_PlayerSlotButton.empty()) {
    engine::Log::Warning("PopulatePlayer: no player slot template is set");
    return;
  }
  if (engine::Object* slot = engine::SceneFile::Instantiate(m_PlayerSlotButton, &GetObject())) slot->SetActive(true);
}

void PopulatePlayer::OnFirstFrame() {
  ChatManager* roster = ChatManager::Instance;
  if (!roster) {
    engine::Log::Warning("Chat Manager Null");
    return;
  }
  // The tokens mean something only once both subscriptions are made; subscribed_ records that for
  // OnDestroyed.
  listToken_ = roster->ChatListUpdated.Subscribe([this] { EOnChatListUpdated(); });
  userToken_ = roster->ChatUserUpdated.Subscribe([this](const ChatUserEventArgs& a) { EOnChatUserUpdated(a); });
  subscribed_ = true;
  UpdateAllPlayerSlots();
}

void PopulatePlayer::OnDestroyed() {
  // The roster may be gone before this panel, and then there is nothing left to unsubscribe from.
  if (!subscribed_ || !ChatManager::Instance) return;
  ChatManager::Instance->ChatListUpdated.Unsubscribe(listToken_);
  ChatManager::Instance->ChatUserUpdated.Unsubscribe(userToken_);
  subscribed_ = false;
}

void PopulatePlayer::UpdateAllPlayerSlots() {
  const int count = ChatManager::Instance ? ChatManager::Instance->GetChatUserCount() : 0;
  // The list can be shorter than MaxPlayerCount, for example empty without a template, so the
  // smaller number bounds the loop.
  const int slots = std::min(MaxPlayerCount, static_cast<int>(m_arButtonList.size()));
  for (int i = 0; i < slots; ++i) {
    UpdatePlayerStatus* slot = m_arButtonList[static_cast<size_t>(i)].Get();
    if (!slot) continue;
    const bool shown = i < count;
    slot->GetObject().SetActive(shown);
    if (shown) UpdatePlayer(i);
  }
  UpdateNavigation();
}

void PopulatePlayer::UpdatePlayer(int PlayerIndex) {
  // An index without a slot is logged, while a valid slot beyond the end of the roster is left as
  // it is, silently.
  if (PlayerIndex < 0 || PlayerIndex >= static_cast<int>(m_arButtonList.size()) || !m_arButtonList[static_cast<size_t>(PlayerIndex)]) {
    engine::Log::Warning("PlayerIndex not pointing to a player.");
    return;
  }
  ChatManager* roster = ChatManager::Instance;
  if (!roster || PlayerIndex >= roster->GetChatUserCount()) return;
  const ChatUser& user = roster->GetChatUserList()[static_cast<size_t>(PlayerIndex)];
  const std::string tag = user.PlayerTag.empty() ? ScriptLocalization::Get("MULTIPLAYER/VOICECHAT/JOINING") : user.PlayerTag;
  m_arButtonList[static_cast<size_t>(PlayerIndex)]->UpdateStatus(PlayerIndex, tag, user.IsTalking, user.IsMuted);
}

void PopulatePlayer::UpdateNavigation() {
  if (m_NavigationObject) {
    if (m_bIsGridList) {
      const int count = ChatManager::Instance ? ChatManager::Instance->GetChatUserCount() : 0;
      // With 4 per group, 4 players give one group and 5 give two; an empty roster still gives
      // one.
      m_NavigationObject->SetGroupCount(count < kItemsPerGroup + 1 ? 1 : 2);
    }
    m_NavigationObject->Invalidate();
  }
  engine::EventSystem* events = engine::EventSystem::Current();
  engine::Object* focused = events ? events->CurrentSelectedGameObject() : nullptr;
  if (!focused) return;
  // Starts at 1 because the first slot has none before it to take the focus. If three players
  // become two while slot 2 is focused, that slot is already hidden here and the focus goes to
  // slot 1. A focused slot that is still active and enabled keeps the focus.
  for (size_t i = 1; i < m_arButtonList.size(); ++i) {
    UpdatePlayerStatus* slot = m_arButtonList[i].Get();
    if (!slot || &slot->GetObject() != focused) continue;
    const engine::Selectable* selectable = focused->GetComponent<engine::Selectable>();
    if (selectable && selectable->IsActiveAndEnabled()) return;
    if (UpdatePlayerStatus* before = m_arButtonList[i - 1].Get()) events->SetSelectedGameObject(&before->GetObject());
    return;
  }
}

void PopulatePlayer::EOnChatUserUpdated(const ChatUserEventArgs& args) {
  // Checks the reported index and fills that slot; the full pass after it also corrects which
  // slots are shown.
  UpdatePlayer(args.Index);
  UpdateAllPlayerSlots();
}
