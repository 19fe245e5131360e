#pragma once
// The overlay's reverb page: each reverb zone's level, delay, diffusion and filters, red while
// the player is inside it, with copy and paste; "Save Reverb" writes the reverb file.
#include <optional>

#include "audio/ReverbState.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Ref.h"

namespace engine {
class DebugGui;
}
class Reverb;

class ReverbOverlay {
 public:
  engine::Ref<Reverb> activeReverb;
  engine::Vector2 soundScrollPos;
  std::optional<ReverbZoneState> clipboard;

  void DrawDebugGui(engine::DebugGui& gui, float top);
};
