#pragma once
// The title scene's trapdoor: two kinematic leaves the held figure lies on until the player
// presses on; ReleaseDoor lets them swing open under gravity and plays the release sound, which
// outlives the title scene.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class RigidBody;
}
class Sound2;

class StartupExperienceGeometry : public engine::Component {
 public:
  engine::Ref<engine::RigidBody> left, right;
  engine::Ref<Sound2> doorRelease;
  bool showDebug = false;

  /// Moves under the first figure's waist (x and z; own height kept), frees both leaves, plays
  /// the release sound on an object kept across scene loads; the sound component goes after 5 s.
  void ReleaseDoor();
};
