#pragma once
// One slot of a player list (PopulatePlayer): the listed player's name as plain text and, on the
// host, a kick button for every player but the host's own. The slot is a menu button, so the
// focus can rest on it; its text is white while it is highlighted, otherwise grey on a dark
// panel and black on a light one. Main thread only.
#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class UpdatePlayerStatus : public engine::Component {
 public:
  /// The roster index shown; -1 until the slot is bound.
  int m_iUserIndex = -1;
  engine::Ref<engine::Text> PlayerSlotText;
  engine::Ref<engine::Button> KickButton;
  /// Nothing reads it.
  std::string test = "DUMMY TEXT";
  /// The panel behind the slot is dark (copied from the panel).
  bool m_DarkBackground = false;

  static constexpr engine::Color kHighlighted{1, 1, 1, 1};
  /// Light grey, not mid grey: a name must stay readable on the dark slot (4.5:1 at least).
  static constexpr engine::Color kOnDark{0.85f, 0.85f, 0.85f, 1};
  static constexpr engine::Color kOnLight{0, 0, 0, 1};

  int GetButtonUserIndex() const { return m_iUserIndex; }
  void OnFirstFrame() override { SetColor(false); }
  void SetColor(bool highlighted);
  void UpdateButtonText(const std::string& text);
  /// Binds the slot to roster entry `UserIndex`: its name as plain text, and the kick button
  /// shown only on the host and only when the roster lets the host kick that entry.
  void UpdateStatus(int UserIndex, const std::string& PlayerTag, bool IsTalking, bool IsMuted);
  /// The kick button's handler: kicks the bound player (menu action gate first).
  void KickUser();
  void ViewPlayerProfile();
  void TogglePlayerMute();
};
