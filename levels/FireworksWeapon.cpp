/*
 * Fires pooled rockets from a launcher; Shoot does not test the cooldown itself, so the caller has
 * to ask CanShoot first.
 */
#include "levels/FireworksWeapon.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "levels/Fireworks.h"
#include "levels/FireworksProjectile.h"

double FireworksWeapon::Now() { return engine::Engine::HasInstance() ? engine::Engine::Instance().Time() : 0.0; }

void FireworksWeapon::Place(const engine::Vector3& pos, const engine::Vector3& dir) {
  GetTransform().SetPositionAndRotation(pos, engine::Quaternion::LookRotation(dir));
}

// The comparison is strict: without an engine Now() stays 0, and a new launcher with cooldown 0
// cannot shoot.
bool FireworksWeapon::CanShoot() const { return cooldown < Now(); }

void FireworksWeapon::Shoot() {
  if (!Fireworks::instance) return;
  FireworksProjectile* rocket = Fireworks::instance->GetProjectile();
  if (!rocket) return;
  if (engine::Object* m = muzzle.Get())
    rocket->Shoot(m->GetTransform());
  else
    rocket->Shoot(GetTransform());
  cooldown = Now() + kCooldownSeconds;
}
