/*
 * Keeps a list of entries in step with NetGame's players by comparing the two repeatedly. Host
 * callbacks enter through AddUser and RemoveUser, which start or prolong RefreshRoutine; its
 * passes add and drop entries, and ChatListUpdated fires after a pass that changed something.
 * Separately, FrameTick walks the entries and raises ChatUserUpdated once for each new one.
 * m_chatUsers and m_nameTags must hold the same ids, because the map is what stops a second entry
 * for an id.
 */
#include "menus/ChatManager.h"

#include <algorithm>

#include "core/AppSate.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/scene/Engine.h"
#include "menus/OverheadNameTag.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetHost.h"
#include "multiplayer/NetPlayer.h"

ChatManager* ChatManager::Instance = nullptr;
std::string ChatManager::sRecentlyKickedPlayerName;

bool ChatUser::UpdateStatus() {
  if (ConsoleUserId.empty() || !GameChatManager2::IsInitialized() || updateOnce) return false;
  updateOnce = true;
  return true;
}

void ChatManager::OnBuilt() {
  if (Instance && Instance != this) {
    // One roster per run: this one goes, the object it was put on stays.
    engine::Engine::Instance().Destroy(*this);
    // Leaving here keeps the hooks with the first roster. When this one is destroyed, OnDestroyed
    // sees a different Instance and leaves the hooks alone as well.
    return;
  }
  Instance = this;
  voiceChatDisabled_ = false;
  Multiplayer::NetHost::onPlayerAdded = [] {
    if (Instance) Instance->AddUser();
  };
  Multiplayer::NetHost::onPlayerRemoved = [] {
    if (Instance) Instance->RemoveUser();
  };
}

void ChatManager::OnDestroyed() {
  if (Instance != this) return;
  Instance = nullptr;
  Multiplayer::NetHost::onPlayerAdded = nullptr;
  Multiplayer::NetHost::onPlayerRemoved = nullptr;
}

void ChatManager::AddUser() {
  ++m_usersJoining;
  RefreshUserList();
}

void ChatManager::RemoveUser() {
  ++m_usersLeaving;
  RefreshUserList();
}

void ChatManager::RefreshUserList() {
  if (refreshing_) {
    // Resetting the clock is enough: the running loop sees it at its next check and polls for the
    // full time again, so two routines never overlap.
    mCurrentWaitTime = 0;
    return;
  }
  // The roster lives on the game root; without an active object a routine cannot run, and the
  // pass is made at once instead.
  if (!IsActiveAndEnabled()) {
    if (RefreshPass()) OnChatListUpdated();
    return;
  }
  // Set before the start, so that a ChatListUpdated handler asking for a refresh prolongs this
  // routine instead of starting another.
  refreshing_ = true;
  StartRoutine(RefreshRoutine());
}

engine::Routine ChatManager::RefreshRoutine() {
  mCurrentWaitTime = 0;
  // Time is counted in poll steps, not measured. With the default 5 s and 0.1 s that makes about
  // 51 passes, the first without a wait.
  while (mCurrentWaitTime <= m_maximumWaitTime) {
    if (RefreshPass()) OnChatListUpdated();
    mCurrentWaitTime += m_timeBetweenRefreshCalls;
    co_await engine::SecondsUnscaled(m_timeBetweenRefreshCalls);
  }
  refreshing_ = false;
}

void ChatManager::OnDeactivated() {
  // The routine stops with the object; the next announcement starts a new one.
  refreshing_ = false;
}

bool ChatManager::RefreshPass() {
  bool changed = false;
  Multiplayer::NetGame* game = Multiplayer::NetGame::instance;
  if (game) {
    for (Multiplayer::NetPlayer* p : std::vector<Multiplayer::NetPlayer*>(game->players)) {
      if (!p) continue;
      const std::string& id = p->skinUserId;
      // Nothing is recorded for a player with id "0", so later passes look at it again.
      if (id == "0" || m_nameTags.contains(id)) continue;
      m_nameTags[id] = p;
      const bool host = p->host && p->host->isLocal && Multiplayer::NetGame::isServer;
      ChatUser user(id, p->host && p->host->isLocal, host);
      user.UpdatePlayerTag(p->userName);
      user.player = p;
      m_chatUsers.push_back(std::move(user));
      m_usersJoining = std::max(0, m_usersJoining - 1);
      changed = true;
      // The host's entry always comes first: it takes index 0 and the entry there moves last.
      if (host && m_chatUsers.size() > 1) {
        // With entries A, B and a new host H the list goes from A, B, H to H, B, A. Roster indexes
        // held from before this pass may therefore name another entry.
        ChatUser hostEntry = std::move(m_chatUsers.back());
        m_chatUsers.pop_back();
        ChatUser first = std::move(m_chatUsers.front());
        m_chatUsers.erase(m_chatUsers.begin());
        m_chatUsers.push_back(std::move(first));
        m_chatUsers.insert(m_chatUsers.begin(), std::move(hostEntry));
      }
    }
  }
  // Runs backwards so that erasing an entry does not shift the ones still to be checked.
  for (int i = static_cast<int>(m_chatUsers.size()) - 1; i >= 0; --i) {
    const ChatUser& user = m_chatUsers[static_cast<size_t>(i)];
    // A copy, because the id is still needed for the map after the entry has been erased.
    const std::string id = user.ConsoleUserId;
    // The listed player itself must still be there: another with the same id is a new entry.
    if (user.player && PlayerStillInGame(id)) continue;
    m_chatUsers.erase(m_chatUsers.begin() + i);
    // Frees the id. Adding ran before this loop, so another player with the same id is listed by
    // the next pass, not this one.
    m_nameTags.erase(id);
    m_usersLeaving = std::max(0, m_usersLeaving - 1);
    changed = true;
  }
  return changed;
}

bool ChatManager::PlayerStillInGame(const std::string& userId) {
  const Multiplayer::NetGame* game = Multiplayer::NetGame::instance;
  if (!game) return false;
  return std::any_of(game->players.begin(), game->players.end(), [&](const Multiplayer::NetPlayer* p) {
    return p && p->skinUserId == userId && p->host && !p->host->name.empty();
  });
}

// Null also when the player is gone or its tag has not registered yet, so callers must check.
OverheadNameTag* ChatManager::NameTagOf(const std::string& userId) const {
  auto it = m_nameTags.find(userId);
  if (it == m_nameTags.end() || !it->second) return nullptr;
  Multiplayer::NetPlayer& player = *it->second;
  if (auto* tag = dynamic_cast<OverheadNameTag*>(player.overHeadNameTag.Get())) return tag;
  return nullptr;
}

void ChatManager::FrameTick() {
  if (voiceChatDisabled_) return;
  const int n = static_cast<int>(m_chatUsers.size());
  if (n == 0) {
    m_frameCounter = 0;
    return;
  }
  // The roster may have shrunk since the last frame: a cursor of 4 with one entry left would read
  // index 2.
  if (m_frameCounter >= 2 * n) m_frameCounter = 0;
  const int c = m_frameCounter;
  // The cursor covers two steps per entry and only even steps poll. With three entries, six frames
  // poll 0, none, 1, none, 2, none.
  m_frameCounter = (m_frameCounter + 1) % (2 * n);
  if (c % 2 != 0) return;
  if (m_chatUsers[static_cast<size_t>(c / 2)].UpdateStatus()) OnChatUserUpdated(c / 2);
}

const ChatUser* ChatManager::GetHost() const {
  for (const ChatUser& u : m_chatUsers)
    if (u.IsHost) return &u;
  return nullptr;
}

const ChatUser* ChatManager::GetLocalUser() const {
  for (const ChatUser& u : m_chatUsers)
    if (u.IsLocal) return &u;
  return nullptr;
}

bool ChatManager::CanKick(int userIndex) const {
  if (userIndex < 0 || userIndex >= GetChatUserCount()) return false;
  const ChatUser* local = GetLocalUser();
  return local && local->IsHost && !m_chatUsers[static_cast<size_t>(userIndex)].IsLocal;
}

void ChatManager::KickPlayer(int userIndex) {
  const bool inRoster = userIndex >= 0 && userIndex < GetChatUserCount();
  // Copied before the kick, since a removal it causes can refresh the roster and drop the entry.
  sRecentlyKickedPlayerName = inRoster ? m_chatUsers[static_cast<size_t>(userIndex)].PlayerTag : std::string{};
  KickPlayerInternal(userIndex);
}

void ChatManager::KickPlayerInternal(int userIndex) {
  if (userIndex < 0 || userIndex >= GetChatUserCount()) return;
  // Only the host removes players, and never one of its own.
  if (!CanKick(userIndex)) return;
  const ChatUser& user = m_chatUsers[static_cast<size_t>(userIndex)];
  Multiplayer::NetGame* game = Multiplayer::NetGame::instance;
  if (!game || !Multiplayer::NetGame::isServer) return;
  // The device that owns the listed player is the one that goes: another client claiming the
  // same id is not touched.
  Multiplayer::NetPlayer* player = user.player.Get();
  if (!player || !player->host || player->host->isLocal ||
      std::find(game->players.begin(), game->players.end(), player) == game->players.end()) {
    engine::Log::Error("Could not find player (user id " + engine::LogSafe(user.ConsoleUserId) + ") to kick");
    return;
  }
  game->Kick(*player->host);
}

void ChatManager::OnChatUserUpdated(int index) {
  ChatUserUpdated.Invoke(ChatUserEventArgs{index});
  if (index < 0 || index >= GetChatUserCount()) return;
  // The handlers may have changed the roster; the entry is read again.
  const ChatUser user = m_chatUsers[static_cast<size_t>(index)];
  if (OverheadNameTag* tag = NameTagOf(user.ConsoleUserId)) tag->UpdateNameTag(user);
}

void ChatManager::OnChatListUpdated() { ChatListUpdated.Invoke(); }

void ChatManager::Tick() {
  const AppSate s = AppStatus::State();
  if (s != AppSate::ServerLobby && s != AppSate::ClientLobby) return;
  // Ticks in other states leave the counter as it is, so counting resumes on return to a lobby.
  if (++mRefreshCounter > kRefreshRegardless) {
    mRefreshCounter = 0;
    RefreshUserList();
  }
}

void ChatManager::ResetStatics() {
  Instance = nullptr;
  sRecentlyKickedPlayerName.clear();
  Multiplayer::NetHost::onPlayerAdded = nullptr;
  Multiplayer::NetHost::onPlayerRemoved = nullptr;
}

// Both containers go together: an id left in the map would keep its player from being listed
// again. No event is raised, so listeners do not hear of the emptied roster.
void ChatManager::CleanUp() {
  m_chatUsers.clear();
  m_nameTags.clear();
}
