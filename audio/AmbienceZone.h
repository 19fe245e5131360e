#pragma once
// One ambience zone of a level: a collider's box where the named beds sound at their volumes and
// the mixer takes seven offsets (dB). The controller (Ambience) picks the zone the listener is in;
// with its trigger path on, the zone's trigger volume also reports entries and exits.
#include <optional>
#include <vector>

#include "audio/GameAudio.h"
#include "engine/math/Bounds.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace FloppetAPI {
class AmbienceSource;
}
namespace engine {
class Collider;
}

class AmbienceZone : public engine::Component {
 public:
  /// The shortest transition a zone takes: one frame at 60 Hz.
  static constexpr float kMinTransition = 1.0f / 60.0f;

  /// Among overlapping zones the highest priority sounds.
  int priority = 0;
  float mainVerbLevel = 0, musicLevel = 0, ambienceLevel = 0, effectsLevel = 0, physicsLevel = 0,
        characterLevel = 0, ambienceFxLevel = 0;
  std::vector<engine::Ref<FloppetAPI::AmbienceSource>> sources;
  /// Volume of each entry of `sources`, same order.
  std::vector<float> volumes;

  float TransitionDuration() const { return transitionDuration_; }
  /// Seconds; 0 or less (a level maker's slip) becomes one frame, so the zone still switches.
  void SetTransitionDuration(float seconds);

  /// The volume of the first entry naming `source`; 0 when there is none.
  float GetLevel(const FloppetAPI::AmbienceSource& source) const;
  /// The volume of the last entry naming `source` (what a transition fades it to); 0 when none.
  float TargetVolume(const FloppetAPI::AmbienceSource& source) const;
  ZoneMixLevels Levels() const;
  engine::Collider* ZoneCollider() const;
  /// The world-space axis-aligned box of the zone's collider, or none without one. A box collider
  /// gives it from its centre and size even while switched off: a level that chooses by the
  /// listener's position alone keeps its zones out of the physics, where a volume around the
  /// whole course would change which pairs the solver visits and so how the figures move.
  std::optional<engine::Bounds> ZoneBounds() const;

  void OnZoneEnter(engine::Collider& other) override;
  void OnZoneExit(engine::Collider& other) override;

 private:
  float transitionDuration_ = 3;
};
