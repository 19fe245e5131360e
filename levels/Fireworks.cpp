/*
 * Runs a pool of firework rockets and hands launchers to the figures. An idle rocket waits in
 * `queue`, a flying one is listed in `projectiles`; GetProjectile moves it to the second, and Kill
 * parks it and moves it back. The first frame fills the pool and then starts the network scope.
 * After that PreFixedUpdate collects spent rockets and reads the buttons, while AfterFrameTick
 * only keeps the launchers in number and in the hands.
 */
#include "levels/Fireworks.h"

#include <algorithm>
#include <string>

#include "character/CollisionSensor.h"
#include "character/Floppet.h"
#include "character/FloppetControls.h"
#include "character/Ragdoll.h"
#include "engine/math/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "levels/FireworksProjectile.h"
#include "levels/FireworksWeapon.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetReplaySeam.h"

Fireworks* Fireworks::instance = nullptr;

namespace {

// A copy of an object of the scene (its fields as the scene file holds them) under `parent`.
engine::Object* CopyOf(engine::Object& original, engine::Object& parent) {
  const std::vector<engine::Object*> made = engine::SceneFile::Load(engine::SceneFile::Save({&original}), original.Name(), &parent);
  return made.empty() ? nullptr : made.front();
}

bool CarriesLauncher(FloppetState s) {
  return s == FloppetState::Idle || s == FloppetState::Walk || s == FloppetState::Climb || s == FloppetState::Jump ||
         s == FloppetState::Slide;
}

}  // namespace

void Fireworks::OnActivated() {
  instance = this;
  // The template stays inactive; SyncWeapons switches its copies on.
  if (FireworksWeapon* w = weaponPrefab.Get()) w->GetObject().SetActive(false);
  NetScope::OnActivated();
}

void Fireworks::OnDeactivated() {
  NetScope::OnDeactivated();
  // Another instance may have been activated since and must keep its place.
  if (instance == this) instance = nullptr;
}

// Runs once, even if called again. Rockets get their ids before StartNetwork, and an id follows
// the loop index: if copy 3 cannot be made, the next one is still number 4.
void Fireworks::OnFirstFrame() {
  if (started_) return;
  started_ = true;
  FireworksProjectile* first = prefab.Get();
  if (!first) return;
  auto number = [](FireworksProjectile& r, int id) {
    if (auto* identity = r.GetObject().GetComponent<Multiplayer::NetIdentity>()) identity->SetSceneId(id);
  };
  number(*first, 0);
  queue.push_back(first);
  for (int i = 1; i < kRockets; ++i) {
    engine::Object* copy = CopyOf(first->GetObject(), GetObject());
    FireworksProjectile* r = copy ? copy->GetComponent<FireworksProjectile>() : nullptr;
    if (!r) continue;
    copy->GetTransform().SetPositionAndRotation(FireworksProjectile::kParked, engine::Quaternion::identity());
    number(*r, i);
    queue.push_back(r);
  }
  StartNetwork(true);
}

bool Fireworks::InUse(const FireworksProjectile& rocket) const {
  return std::any_of(projectiles.begin(), projectiles.end(), [&](const auto& p) { return p.Get() == &rocket; });
}

FireworksProjectile* Fireworks::GetProjectile() {
  while (!queue.empty()) {
    FireworksProjectile* r = queue.front().Get();
    queue.pop_front();
    // MarkUsed can list a rocket that is still in the queue. Such an entry is dropped here, and
    // Kill queues the rocket again later.
    if (!r || InUse(*r)) continue;
    MarkUsed(*r);
    return r;
  }
  return nullptr;
}

void Fireworks::MarkUsed(FireworksProjectile& rocket) {
  if (!InUse(rocket)) projectiles.push_back(&rocket);
}

// A rocket that is not in use is left alone, so a second call neither moves it nor queues it
// twice.
void Fireworks::Kill(FireworksProjectile& rocket) {
  auto it = std::find_if(projectiles.begin(), projectiles.end(), [&](const auto& p) { return p.Get() == &rocket; });
  if (it == projectiles.end()) return;
  projectiles.erase(it);
  rocket.GetTransform().SetPosition(FireworksProjectile::kParked);
  queue.push_back(&rocket);
}

bool Fireworks::ShootFirework() {
  FireworksProjectile* r = GetProjectile();
  if (!r) return false;
  engine::Random& random = engine::Random::Shared();
  // A point inside the unit sphere added to twice up: at most 30 degrees off the vertical.
  engine::Vector3 p;
  // Points of the cube outside the sphere, a little under half of them, are drawn again. This
  // keeps the spread even, without favouring the cube's corners.
  do {
    p = {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
  } while (p.x * p.x + p.y * p.y + p.z * p.z > 1.0f);
  r->Shoot(GetTransform().Position(), engine::Vector3{0.0f, 2.0f, 0.0f} + p);
  return true;
}

void Fireworks::PreFixedUpdate() {
  NetScope::PreFixedUpdate();
  // Clients and replays stop here: they neither retire rockets nor fire from the buttons, and
  // their launchers follow the hands through AfterFrameTick.
  if (Multiplayer::NetGame::isClient || Multiplayer::NetReplaySeam::isPlaying) return;
  // Backwards, because both erase and Kill take entry i out of the list; the entries still to be
  // visited keep their index.
  for (size_t i = projectiles.size(); i-- > 0;) {
    FireworksProjectile* r = projectiles[i].Get();
    if (!r) {
      projectiles.erase(projectiles.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (!r->GetObject().ActiveInHierarchy() || !r->Enabled()) Kill(*r);
  }
  SyncWeapons(true);
}

void Fireworks::AfterFrameTick() { SyncWeapons(false); }

// Launcher i belongs to figure i by position in the two lists. `fire` adds the button handling to
// the upkeep.
void Fireworks::SyncWeapons(bool fire) {
  const size_t n = enableWeapons ? Floppet::all.size() : 0;
  // Surplus launchers go from the front and the rest move up: with three launchers and two
  // figures, the second launcher now serves the first figure. The placing below puts that right in
  // the same call. With weapons disabled n is 0 and the list empties.
  while (weapons.size() > n) {
    if (FireworksWeapon* w = weapons.front().Get()) engine::Engine::Instance().Destroy(w->GetObject());
    weapons.erase(weapons.begin());
  }
  while (weapons.size() < n) {
    FireworksWeapon* made = nullptr;
    if (FireworksWeapon* t = weaponPrefab.Get())
      if (engine::Object* copy = CopyOf(t->GetObject(), GetObject())) {
        copy->SetActive(true);
        made = copy->GetComponent<FireworksWeapon>();
      }
    // Without a template or a copy the list cannot grow, and the loop would never end. The next
    // call tries again.
    if (!made) break;
    weapons.push_back(made);
  }
  for (size_t i = 0; i < weapons.size() && i < n; ++i) {
    Floppet* f = Floppet::all[i].Get();
    FireworksWeapon* w = weapons[i].Get();
    if (!f || !w) continue;
    Ragdoll* ragdoll = f->ragdoll.Get();
    engine::Object* hand = ragdoll ? ragdoll->partRightHand.transform.Get() : nullptr;
    // A zero direction gives nothing to aim along, so the launcher keeps its last pose.
    if (hand && f->targetDirection.SqrMagnitude() > 0.0f) w->Place(hand->GetTransform().Position(), f->targetDirection);
    if (!fire) continue;
    FloppetControls* c = f->controls.Get();
    if (!c) continue;
    // Both buttons are read before leftGrab is overwritten below, as the shot depends on the
    // original value. With only left pressed, the left arm gets 0, the right 0.95 in a carrying
    // state, leftGrab turns false and the launcher may fire.
    const bool left = c->leftGrab, right = c->rightGrab;
    // The launcher stays raised in the right hand; the left button fires, and both hands grab
    // only while the right button is held.
    c->leftExtend = right ? 1.0f : 0.0f;
    c->rightExtend = right ? 1.0f : (CarriesLauncher(f->state) ? 0.95f : 0.0f);
    c->leftGrab = right;
    if (!right && ragdoll)
      if (CollisionSensor* s = ragdoll->partRightHand.sensor.Get()) s->ReleaseGrab(3.0f * engine::Engine::Instance().fixedDeltaTime);
    // This tests a held button, not a fresh press: while it stays down, CanShoot decides when the
    // next shot goes.
    if (left && w->CanShoot()) w->Shoot();
  }
}
