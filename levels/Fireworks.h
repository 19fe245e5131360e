#pragma once
// The lobby's fireworks: a replication scope owning a fixed pool of 20 rockets (the scene's
// template rocket is number 0, the others are made as its copies at the first frame) and, while
// the gift event's guns are on, one launcher per figure in the figure list's order. Launches
// with no free rocket do nothing. The host (or the offline game) flies the rockets; clients
// follow their replicated state. Main thread only.
#include <deque>
#include <vector>

#include "engine/scene/Ref.h"
#include "multiplayer/NetScope.h"

class FireworksProjectile;
class FireworksWeapon;

class Fireworks : public Multiplayer::NetScope {
 public:
  static constexpr int kRockets = 20;

  /// Every figure gets a launcher (set by the gift board).
  bool enableWeapons = false;
  engine::Ref<FireworksProjectile> prefab;
  engine::Ref<FireworksWeapon> weaponPrefab;

  static Fireworks* instance;
  /// Idle rockets, oldest first.
  std::deque<engine::Ref<FireworksProjectile>> queue;
  /// One per figure while enabled, in the order of the figure list.
  std::vector<engine::Ref<FireworksWeapon>> weapons;
  /// Rockets in use.
  std::vector<engine::Ref<FireworksProjectile>> projectiles;

  void OnActivated() override;
  void OnDeactivated() override;
  void OnFirstFrame() override;
  void AfterFrameTick() override;
  /// Host or offline: rockets whose object went inactive are given back, then the launchers follow
  /// the figures and fire.
  void PreFixedUpdate() override;

  /// Launches one rocket from this object upward, up to 30 degrees off the vertical; false when
  /// all rockets are in use.
  bool ShootFirework();
  /// The next idle rocket, now in use; null when none is idle.
  FireworksProjectile* GetProjectile();
  void MarkUsed(FireworksProjectile& rocket);
  /// A rocket in use goes back to the pool, parked out of sight.
  void Kill(FireworksProjectile& rocket);
  /// Makes or removes launchers to match the figures, places them in their right hands and, on
  /// the physics step (`fire`), turns the grab buttons into aiming and firing.
  void SyncWeapons(bool fire);

 private:
  bool InUse(const FireworksProjectile& rocket) const;
  bool started_ = false;
};
