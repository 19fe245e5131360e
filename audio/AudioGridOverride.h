#pragma once
// A box over an audio grid with its own emitter: inside it the box's sound rises over
// innerZoneOffset and covers what lies under it, like a translucent sheet. Higher layers cover
// lower ones; the opacities combine as a + (1 - a) x o. Main thread only.
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class AudioGrid;
class Sound2;
namespace engine {
class BoxCollider;
}

class AudioGridOverride : public engine::Component {
 public:
  /// The active overrides by layer, lowest first; a new one goes after those of its layer.
  static const std::vector<AudioGridOverride*>& All();

  float layer = 0;
  /// Depth inside the box over which the opacity rises from 0 to 1; 0: a hard edge (full
  /// everywhere inside the box).
  float innerZoneOffset = 0;
  float baseOpacity = 1;
  engine::Ref<engine::BoxCollider> collider;
  engine::Ref<Sound2> sound;
  engine::Ref<AudioGrid> grid;
  float currentVolume = 0;

  /// Fades this override's sound under the ones above it (entry idx + 1 on) and returns the
  /// opacity of this layer and all above it together.
  float ApplyVolume(size_t idx, const engine::Vector3& pos);
  /// 0 on and outside the box faces, 1 deeper than innerZoneOffset inside.
  float GetOpacity(const engine::Vector3& pos) const;

  void OnActivated() override;
  void OnDeactivated() override;
  void OnDestroyed() override;
};
