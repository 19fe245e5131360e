#pragma once
// The overlay's ambience page: a grid of the level's ambience zones (rows) by its beds (columns)
// with each bed's volume in each zone, the zones' seven mixer offsets and transition time; a
// zone's name forces it. "Save Ambience" writes the ambience file and the level's sounds.
#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Ref.h"

namespace engine {
class DebugGui;
}
namespace FloppetAPI {
class AmbienceSource;
}
class Ambience;
class AmbienceZone;

class AmbienceOverlay {
 public:
  engine::Ref<Ambience> activeAmbience;
  std::vector<engine::Ref<FloppetAPI::AmbienceSource>> sources;
  std::vector<engine::Ref<AmbienceZone>> zones;
  engine::Vector2 scrollPos;

  /// Takes the scene's ambience controller and the beds and zones on and below it.
  void Rebuild();
  void DrawDebugGui(engine::DebugGui& gui, float top);
  /// The bed's volume slider of one zone.
  void DrawSlider(engine::DebugGui& gui, const engine::Rect& rect, AmbienceZone& zone, FloppetAPI::AmbienceSource& source);
  /// Gives `source` the volume `volume` in the zone: the first entry naming it takes it; a volume
  /// of 0 removes that entry, the last entry taking its place; a bed without an entry is appended.
  static void SetVolume(AmbienceZone& zone, FloppetAPI::AmbienceSource& source, float volume);
  static std::string FormatNumber(float num, int len);

 private:
  void Refade();
};
