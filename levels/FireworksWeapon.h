#pragma once
// A firework launcher held in a figure's right hand once the gift event's guns are won: it fires
// a rocket from its muzzle at most once a second.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}

class FireworksWeapon : public engine::Component {
 public:
  static constexpr double kCooldownSeconds = 1.0;

  /// Where rockets leave, along its forward axis.
  engine::Ref<engine::Object> muzzle;
  /// The game time after which it may fire again.
  double cooldown = 0.0;

  void Place(const engine::Vector3& pos, const engine::Vector3& dir);
  bool CanShoot() const;
  /// Fires a rocket when the pool has one; a launcher that finds none keeps its cooldown.
  void Shoot();

 private:
  static double Now();
};
