#pragma once
// A level's ambience controller. Below it lie the ambience beds (FloppetAPI::AmbienceSource)
// and the zones (AmbienceZone). Each frame it takes the zone whose collider's box holds the
// listener (highest priority, then first below the controller; a forced zone overrides), and on
// a change fades every bed to its volume in that zone (0 when the zone does not name it) and
// crossfades the mixer offsets through GameAudio, both over the zone's transition time.
// Outside every zone the last zone stays. Main thread only.
//
// Both ways of choosing (the listener's position each frame, the zones' trigger volumes when
// useTriggers is on) rank priority the same way, highest first, so the two never fight over
// overlapping zones from one frame to the next.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "audio/AmbienceState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class AmbienceZone;
namespace FloppetAPI {
class AmbienceSource;
}

class Ambience : public engine::Component {
 public:
  /// The controller activated last; the zones report to it.
  static inline engine::Ref<Ambience> instance;

  /// Trigger path: zones holding a collider, in order of entry, each once.
  std::vector<engine::Ref<AmbienceZone>> activeZones;
  engine::Ref<AmbienceZone> activeZone;
  bool useTriggers = false;
  /// The beds below the controller, collected on activation.
  std::vector<engine::Ref<FloppetAPI::AmbienceSource>> sources;
  /// The zones below the controller, collected at the first per-frame choice.
  std::vector<engine::Ref<AmbienceZone>> zones;
  engine::Ref<AmbienceZone> forcedZone;

  void TransitionToZone(AmbienceZone& zone, float duration);
  void EnterZone(AmbienceZone& zone);
  void LeaveZone(AmbienceZone& zone);
  void CalculateActiveZoneTrigger();
  void CalculateActiveZone();
  /// Sets (null clears) the forced zone and chooses at once.
  void ForceZone(AmbienceZone* zone);

  /// "Audio/<scene>Ambience.txt" under the assets root; none for a scene name that would leave
  /// the Audio folder.
  static std::optional<std::filesystem::path> GetPath();
  /// Reads and applies the file; false (nothing or part applied) on any failure.
  bool Load();
  /// Parses and applies; false for malformed text.
  bool LoadJson(const std::string& json);
  /// Copies each record's levels, beds and volumes into the zones of that object name. Nothing
  /// fades: the settings take effect at the next transition.
  void LoadJson(const AmbienceState& state);
  /// The zones below the controller as a state, in child order.
  AmbienceState Capture() const;
  /// Writes Capture() to GetPath(); false (logged) when the file cannot be written.
  bool Save() const;

  void OnActivated() override;
  /// Applies the ambience record of the stored state of the sound manager above (or on) the
  /// controller, when it carries one: in play the zones take their settings from there.
  void OnFirstFrame() override;
  void FrameTick() override;

 private:
  std::vector<FloppetAPI::AmbienceSource*> CollectSources() const;
  std::vector<AmbienceZone*> CollectZones() const;
  bool zonesCollected_ = false;
};
