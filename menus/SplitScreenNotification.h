#pragma once
// The second player's notice on the legend bar: the glyph of the button that joins or leaves
// and the status's text ("MENU.MAIN/PLAYER2JOIN" and the rest), redrawn whenever the second
// player's status changes. Main thread only.
#include <string>

#include "character/PlayerManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}

class SplitScreenNotification : public engine::Component {
 public:
  using Status = PlayerManager::PlayerStatus;

  engine::Ref<engine::Text> ButtonGlyphText, SecondPlayerStatusText, SplitRefreshGlyph, SplitRefreshText;
  Status currentSecondPlayerStatus = Status::CanJoin;
  std::string joinButtonGlyph, leaveButtonGlyph;

  /// The term of a status's text; empty for PostLeft (text kept) and Online (text emptied).
  static const char* StatusTerm(Status s);
  std::string GetGlyph() const;
  void UpdateSecondPlayerStatus();
  /// Shows or hides the refresh prompt.
  void SplitRefreshEnable(bool on);

  void OnFirstFrame() override { UpdateSecondPlayerStatus(); }
  void FrameTick() override;
};
