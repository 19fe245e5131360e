#pragma once
// The player-action legend of the lobby and networked pause screens: for the player slot that
// has the focus it offers mute, view profile and (on the host, for anyone but the host) kick.
// The screens hand it their focused element every frame (OnButtonUpdate); it redraws the
// highlight of the focused slot and the three legend texts. Without voice chat mute and profile
// do nothing, and the kick state stays Idle. Main thread only.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

class UpdatePlayerStatus;
struct ChatUserEventArgs;

class MultiplayerMenuOptions : public engine::Component {
 public:
  enum class KickState { Idle = 0, KickingSomeone = 1, RecentlyKicked = 2 };
  static constexpr float KickedMsgViewTime = 2.0f;

  /// The legend entries and their labels and glyphs.
  engine::Ref<engine::Object> MutePlayer, ViewProfile, KickPlayer;
  engine::Ref<engine::Text> MutePlayerText, ViewProfileText, KickPlayerText, KickPlayerText2;
  engine::Ref<engine::Text> MutePlayerGlyph, ViewProfileGlyph, KickPlayerGlyph;

  /// The focused element last seen, and its slot (none when it is no slot).
  engine::Ref<engine::Object> m_selectedButton;
  engine::Ref<UpdatePlayerStatus> m_UpdateButtonComponenet;
  float m_fKickDelayDuration = 2.0f;
  float m_fKickedTimeStamp = 0, m_fKickingProcessTimer = 0, m_fKickedTimer = 0;
  bool m_bIsPlayerGettingKicked = false, m_bPlayerRecentlyKicked = false;
  /// The focused slot's player may be kicked from here.
  bool m_bCanKickThisPlayer = false;

  /// The player actions should be shown.
  bool ShouldShow() const { return shouldShow_; }
  KickState eKickState() const { return m_eKickState; }
  /// Stores the state and redraws the kick text.
  void SetEKickState(KickState s);

  void OnFirstFrame() override;
  void OnActivated() override { UpdatePlayerActionText(); }
  void OnDestroyed() override;

  /// The screen's focused element this frame (none allowed); nothing when it is the one seen
  /// before.
  void OnButtonUpdate(engine::Object* FocusedButton);
  void UpdatePlayerActionText();
  void UpdateMuteText();
  void UpdateKickPlayerText();
  void UpdateViewProfileText();
  void SetPlayerActionVisibility(bool flag) { shouldShow_ = flag; }
  void OnUpdate() {}
  bool KickButtonDown() { return false; }
  bool KickButtonUp() { return false; }
  void EOnChatListUpdated() { UpdatePlayerActionText(); }
  void EOnChatUserUpdated(const ChatUserEventArgs&) { UpdatePlayerActionText(); }

 private:
  KickState m_eKickState = KickState::Idle;
  bool shouldShow_ = false;
  bool subscribed_ = false;
  engine::Event<>::Token listToken_ = 0;
  engine::Event<const ChatUserEventArgs&>::Token userToken_ = 0;
};
