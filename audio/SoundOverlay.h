#pragma once
// The overlay's sound page: the emitters of one sound manager by group, each master's sample,
// level, pitch and attenuation, copy and paste, solo, and its master switch; "Save Sounds" writes
// the scope's sound file.
#include <optional>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "audio/SoundManagerState.h"
#include "engine/math/Vector2.h"

namespace engine {
class DebugGui;
}

class SoundOverlay {
 public:
  std::vector<std::string> expandedGroups;
  SoundManagerType type = SoundManagerType::Level;
  engine::Vector2 soundScrollPos;
  std::optional<SoundState> clipboard;

  /// "{name} ({count})", "none" for the unnamed group.
  static std::string GroupLabel(const SoundManager::SoundGroup& group);
  /// Draws from `top` down.
  void DrawDebugGui(engine::DebugGui& gui, float top);

 private:
  void DrawMaster(engine::DebugGui& gui, SoundManager::SoundMaster& m, float y);
};
