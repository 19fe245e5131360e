#pragma once
// The roster of the session's players: one entry (ChatUser) per player that NetGame knows, the
// host's own entry first. The player lists (PopulatePlayer), the player-action legend
// (MultiplayerMenuOptions) and the overhead name tags read it.
//
// It is refreshed by polling: every announced join or leave (the session's hosts call AddUser /
// RemoveUser) starts or prolongs a routine that compares the roster with NetGame's players every
// 0.1 s until 5 s after the last announcement. Each entry's status (muted, talking) comes from the
// voice-chat facade GameChatManager2, which in this game reports every player muted and silent;
// every new entry is still reported once to its listeners and its name tag.
//
// The entry names are what other devices sent: they are shown as plain text, never as markup.
// One roster per run, on the game root; main thread only.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Multiplayer {
class NetPlayer;
}
class OverheadNameTag;

/// One listed player.
class ChatUser {
 public:
  bool IsMuted = true;
  bool IsTalking = false;
  /// The local player on the hosting device.
  bool IsHost = false;
  /// A player of this device.
  bool IsLocal = false;
  /// Display name (the player's userName, as its device sent it).
  std::string PlayerTag;
  /// The player's id (its skinUserId).
  std::string ConsoleUserId;
  /// The one status report of this entry has been made.
  bool updateOnce = false;
  /// The player the entry was made for: a kick goes to the device that owns this player.
  engine::Ref<Multiplayer::NetPlayer> player;

  ChatUser(std::string userId, bool localUser, bool hostUser)
      : IsHost(hostUser), IsLocal(localUser), ConsoleUserId(std::move(userId)) {}
  void UpdatePlayerTag(std::string tag) { PlayerTag = std::move(tag); }
  /// False when the id is empty, the voice chat is not initialised or the entry was reported
  /// before; otherwise marks the entry reported and answers true.
  bool UpdateStatus();
};

struct ChatUserEventArgs {
  /// Roster index of the changed entry.
  int Index = 0;
};

/// The voice-chat service's facade: no voice chat runs, so every player is muted and silent.
struct GameChatManager2 {
  struct HandheldChatUser {
    bool IsLocal = false;
    int UserId = 0;
  };
  static bool IsInitialized() { return true; }
  static bool IsUserMuted(const ChatUser&) { return true; }
  static bool IsUserTalking(const ChatUser&) { return false; }
  /// The one handheld user, which nothing sets.
  static HandheldChatUser* FindChatUser(const ChatUser&) { return handheldChatUser; }
  static inline HandheldChatUser* handheldChatUser = nullptr;
};

class ChatManager : public engine::Component {
 public:
  /// Ticks between the forced refreshes of Tick.
  static constexpr int kRefreshRegardless = 150;

  /// The one roster, none before it is built.
  static ChatManager* Instance;
  /// Display name of the last player this device kicked.
  static std::string sRecentlyKickedPlayerName;

  /// How long a refresh keeps polling after its last announcement, and the poll interval, in
  /// seconds of unscaled time (the menus that show the roster may pause the game).
  float m_maximumWaitTime = 5.0f;
  float m_timeBetweenRefreshCalls = 0.1f;

  /// One entry changed (its roster index).
  engine::Event<const ChatUserEventArgs&> ChatUserUpdated;
  /// Entries were added or removed.
  engine::Event<> ChatListUpdated;

  /// When true the per-frame status poll is skipped.
  bool VoiceChatDisabled() const { return voiceChatDisabled_; }
  void SetVoiceChatDisabled(bool on) { voiceChatDisabled_ = on; }

  /// The first roster becomes Instance (and the session's hosts report to it); a later one
  /// destroys itself.
  void OnBuilt() override;
  void OnDestroyed() override;
  void OnDeactivated() override;
  /// The status poll: one step of the cursor per frame (see the .cpp).
  void FrameTick() override;

  /// A player was added to / removed from a host: counts it and refreshes.
  void AddUser();
  void RemoveUser();
  /// Starts a refresh, or gives the running one its full 5 s again.
  void RefreshUserList();
  void Refresh() { RefreshUserList(); }

  const std::vector<ChatUser>& GetChatUserList() const { return m_chatUsers; }
  int GetChatUserCount() const { return static_cast<int>(m_chatUsers.size()); }
  int GetUsersJoining() const { return m_usersJoining; }
  int GetUsersLeaving() const { return m_usersLeaving; }
  /// The first entry that is the host / a player of this device, or null.
  const ChatUser* GetHost() const;
  const ChatUser* GetLocalUser() const;
  /// Whether a refresh routine runs now, and how long it has polled.
  bool IsRefreshing() const { return refreshing_; }
  float CurrentWaitTime() const { return mCurrentWaitTime; }

  /// True when the index lies within the roster, this device's entry exists and is the host,
  /// and the entry at the index is not of this device.
  bool CanKick(int userIndex) const;
  /// Remembers the entry's name in sRecentlyKickedPlayerName (empty outside the roster) and,
  /// for an entry another device owns, has the session game kick that device; only the host
  /// kicks (CanKick).
  void KickPlayer(int userIndex);
  /// Voice-chat operations: nothing to do without voice chat.
  void ToggleChatUserMuteState(int /*userIndex*/, bool /*value*/) {}
  void ViewPlayerProfile(int /*requestedUserIndex*/) {}

  /// Raises ChatUserUpdated, then gives the entry's player's name tag the entry.
  virtual void OnChatUserUpdated(int index);
  virtual void OnChatListUpdated();

  /// Whether a player with that id, owned by a named host, is in the session.
  static bool PlayerStillInGame(const std::string& userId);
  /// The name tag of the player with that id now: looked up at each use, because a tag starts
  /// (and registers on its player) later than the roster may first see the player.
  OverheadNameTag* NameTagOf(const std::string& userId) const;

  /// One refresh pass (see the .cpp); true when entries were added or removed.
  bool RefreshPass();
  /// Counts ticks in the lobby states and forces a refresh every kRefreshRegardless + 1.
  void Tick();
  /// Empties the roster and the name-tag map.
  void CleanUp();
  /// No roster, no hooks, no kicked name (tests and a restart in one process).
  static void ResetStatics();

 private:
  engine::Routine RefreshRoutine();
  void KickPlayerInternal(int userIndex);

  std::vector<ChatUser> m_chatUsers;
  int m_frameCounter = 0;
  int m_usersJoining = 0, m_usersLeaving = 0;
  /// Every listed player by id (also what keeps an id from being listed twice).
  std::map<std::string, engine::Ref<Multiplayer::NetPlayer>> m_nameTags;
  bool voiceChatDisabled_ = false;
  bool refreshing_ = false;
  float mCurrentWaitTime = 0;
  int mRefreshCounter = 0;
};
