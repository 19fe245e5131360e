#pragma once
// The board in the lobby scene that names the level the host has chosen: the session's current
// level (the lobby level), shown by its title (the browser's: "LEVEL/" + its campaign name) under the lobby-level label.
// Checked every frame, so a change of the lobby level shows at once on host and clients.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}

class LobbyLevelBoard : public engine::Component {
 public:
  /// The board's text.
  engine::Ref<engine::Text> text;

  void FrameTick() override;
  /// What the board shows for `level`: the label, a line break, the level's title (a level the
  /// game does not have: its number).
  static std::string Caption(uint64_t level);

 private:
  uint64_t shown_ = UINT64_MAX;
};
