#pragma once
// A level's reverb controller: owns the reverb zones below it, applies their stored settings and
// reads and writes the developer's reverb file. Zones are matched by their object's name.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "audio/ReverbState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class ReverbZone;

class Reverb : public engine::Component {
 public:
  static inline engine::Ref<Reverb> instance;

  /// The zones below the controller, collected on activation.
  std::vector<engine::Ref<ReverbZone>> zones;

  static ReverbZoneState Serialize(const ReverbZone& zone);
  /// Copies the five settings; weight and the soft edge stay the scene's.
  static void Deserialize(ReverbZone& zone, const ReverbZoneState& state);

  /// "Audio/<scene>Reverb.txt" under the assets root; none for an unsafe scene name.
  static std::optional<std::filesystem::path> GetPath();
  bool Load();
  bool LoadJson(const std::string& json);
  /// Each record goes to the first zone of its name; records naming no zone are ignored.
  void LoadJson(const ReverbState& state);
  ReverbState Capture() const;
  /// False (logged) when the file cannot be written.
  bool Save() const;

  void OnActivated() override;
  /// Applies the reverb record of the stored state of the sound manager above (or on) the
  /// controller, when it carries one.
  void OnFirstFrame() override;
};
