#pragma once
// Mixer snapshots blended by the listener's place on a colour map: weights 0..5 are the six
// colour half-channels (r+, r-, g+, g-, b+, b-), and the mixer moves to the weighted blend over
// each frame. Without a listener or a map nothing changes. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioMixer;
struct AudioMixerSnapshot;
class Texture2D;
}  // namespace engine

class GridSnapshot : public engine::Component {
 public:
  /// Unset: the audio engine's own mixer when one runs.
  engine::AudioMixer* mixer = nullptr;
  std::shared_ptr<engine::Texture2D> map;
  /// Names of the mixer's snapshots, at least six.
  std::vector<std::string> snapshots;
  /// One per snapshot, made at the first update.
  std::vector<float> weights;
  engine::Vector3 size{100, 10, 100};

  const std::string& MapPath() const { return mapPath_; }
  /// Loads the map as AudioGrid::LoadMap does.
  void SetMapPath(const std::string& path);

  void FrameTick() override;

 private:
  engine::AudioMixer* Mixer() const;
  std::string mapPath_;
};
