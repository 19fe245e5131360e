#pragma once
// Ambience mixed by the listener's place on a colour map laid over the level. Each colour
// channel crossfades two emitters (1: the first full, 0: the second, 0.5: both silent); where the
// map is transparent a seventh emitter plays. AudioGridOverride boxes cover the grid like stacked
// translucent sheets. Without a listener nothing changes. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Sound2;
namespace engine {
class Texture2D;
}

class AudioGrid : public engine::Component {
 public:
  static inline engine::Ref<AudioGrid> instance;

  std::shared_ptr<engine::Texture2D> map;
  /// Extent of the map in the grid's local x and z, metres.
  engine::Vector3 size{100, 10, 100};
  /// 0..5: one per colour half-channel (r+, r-, g+, g-, b+, b-); 6: where the map is transparent.
  std::vector<engine::Ref<Sound2>> sounds;
  /// Cut-off (Hz) of each sound at zero volume.
  std::vector<float> lowPass;
  std::vector<float> currentVolumes;
  /// Below this target a sound is stopped.
  float volumeTreshold = 0.01f;
  /// Use currentColor as set from outside instead of sampling the map.
  bool interactive = false;
  engine::Color currentColor{0.5f, 0.5f, 0.5f, 1};
  /// Seconds for a volume to move by 1.
  float fadeDuration = 2;

  /// The sounds of the grid and its overrides that the grid started.
  const std::vector<engine::Ref<Sound2>>& PlayingSounds() const { return playing_; }
  void SetPlayingSounds(std::vector<engine::Ref<Sound2>> sounds) { playing_ = std::move(sounds); }
  bool IsPlaying(const Sound2& s) const;
  /// Starts `s` when `on` and not started yet, stops it when off and started.
  void Track(Sound2& s, bool on);

  /// The map's asset path (a PNG under the assets root); loading it replaces `map`. A path that
  /// leaves the assets folder or a file that is no picture leaves the map unset (logged).
  const std::string& MapPath() const { return mapPath_; }
  void SetMapPath(const std::string& path);

  /// A PNG under the assets root as a readable map clamped at its edges; null (logged) for a
  /// path outside the assets or a file that is no picture.
  static std::shared_ptr<engine::Texture2D> LoadMap(const std::string& path);
  /// The map's colour at a world position (bilinear, clamped at the edges); `fallback` without
  /// a readable map.
  static engine::Color SampleMap(const engine::Texture2D* map, const engine::Component& placed,
                                 const engine::Vector3& size, const engine::Vector3& world,
                                 const engine::Color& fallback);
  /// Fades sound `i` toward `target`; an index out of range or an empty entry is skipped.
  void ApplyVolume(size_t i, float target);

  void OnActivated() override;
  void FrameTick() override;

 private:
  std::vector<engine::Ref<Sound2>> playing_;
  std::string mapPath_;
};
