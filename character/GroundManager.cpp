/*
 * Collects the objects a figure touches as ground and derives ground speed, push-back and ride
 * distances from them. ObjectEnter fills two parallel lists, objects and their bodies, and opens a
 * ride when the object belongs to a boat or vehicle that has no start position yet. FrameTick
 * books long rides in stretches, and PostFixedUpdate ends rides for objects that were not reported
 * again, then moves the current list to the previous one. The start positions are shared by all
 * figures, so a ride belongs to the boat or vehicle and not to a single rider.
 */
#include "character/GroundManager.h"

#include <algorithm>
#include <cmath>

#include "character/FloppetHooks.h"
#include "character/GroundVehicle.h"
#include "character/SafeForces.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

using engine::Vector3;

std::vector<engine::Ref<GroundManager>> GroundManager::all;
std::vector<GroundManager::RideStart> GroundManager::vehicleStartPositions;
std::vector<GroundManager::RideStart> GroundManager::shipStartPositions;

namespace {

bool Contains(const std::vector<engine::Ref<engine::Object>>& list, const engine::Object* o) {
  return std::any_of(list.begin(), list.end(), [o](const engine::Ref<engine::Object>& r) { return r.Get() == o; });
}

bool Inside(const engine::Object* o, const engine::Object* item) {
  for (; o; o = o->Parent())
    if (o == item) return true;
  return false;
}

float HorizontalDistance(const Vector3& a, const Vector3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// The result points into `starts` and holds only until that vector changes.
GroundManager::RideStart* FindStart(std::vector<GroundManager::RideStart>& starts, const engine::Component* k) {
  // Rides of a destroyed boat or vehicle can never end: they are dropped here.
  std::erase_if(starts, [](const GroundManager::RideStart& s) { return !s.vehicle; });
  for (auto& s : starts)
    if (s.vehicle.Get() == k) return &s;
  return nullptr;
}

}  // namespace

void GroundManager::OnActivated() {
  std::erase_if(all, [this](const engine::Ref<GroundManager>& m) { return !m || m.Get() == this; });
  all.emplace_back(this);
}

void GroundManager::OnDeactivated() {
  std::erase_if(all, [this](const engine::Ref<GroundManager>& m) { return !m || m.Get() == this; });
}

// The axes are chosen independently, so the result may be the velocity of no single body: (3, 0,
// -1) and (-4, 0, 0.5) give (-4, 0, -1). Signs are kept, as only the comparison uses magnitudes.
Vector3 GroundManager::groudSpeed() const {
  Vector3 v;
  bool any = false;
  for (const auto& r : groundRigids) {
    engine::RigidBody* b = r.Get();
    if (!b) continue;
    const Vector3 bv = b->Velocity();
    if (!any) {
      v = bv;
      any = true;
      continue;
    }
    if (std::fabs(bv.x) > std::fabs(v.x)) v.x = bv.x;
    if (std::fabs(bv.y) > std::fabs(v.y)) v.y = bv.y;
    if (std::fabs(bv.z) > std::fabs(v.z)) v.z = bv.z;
  }
  return v;
}

engine::Component* GroundManager::FindVehicle(engine::Object& o, Ride ride) {
  if (ride == Ride::Vehicle) return o.GetComponentInParent<GroundVehicle>(true);
  // Without the hook nothing counts as a boat, and no ship ride begins.
  return FloppetHooks::findFloatingBody ? FloppetHooks::findFloatingBody(o) : nullptr;
}

std::vector<GroundManager::RideStart>& GroundManager::Starts(Ride ride) {
  return ride == Ride::Ship ? shipStartPositions : vehicleStartPositions;
}

void GroundManager::Book(Ride ride, float metres) {
  if (ride == Ride::Ship) {
    if (FloppetHooks::addShip) FloppetHooks::addShip(metres);
  } else if (FloppetHooks::addDrive) {
    FloppetHooks::addDrive(metres);
  }
}

void GroundManager::ObjectEnter(engine::Object& obj) {
  if (Contains(groundObjects, &obj)) return;
  // Reported again, so it has not been left: PostFixedUpdate must not try to end its ride.
  std::erase_if(removedObjects, [&](const engine::Ref<engine::Object>& r) { return r.Get() == &obj; });
  groundObjects.emplace_back(&obj);
  // A null body is stored too. It keeps both lists the same length, and DistributeForce divides by
  // that length.
  groundRigids.emplace_back(obj.GetComponentInParent<engine::RigidBody>(true));
  for (Ride ride : {Ride::Ship, Ride::Vehicle}) {
    engine::Component* k = FindVehicle(obj, ride);
    // A second object or figure on the same boat joins the open ride and does not move its start.
    if (k && !FindStart(Starts(ride), k)) Starts(ride).push_back({k, obj.GetTransform().Position()});
  }
}

void GroundManager::PostFixedUpdate() {
  // What is still in removedObjects was stood on one step earlier and not reported since. A boat
  // touched in step 1 is moved there by the call after it; if step 2 brings no contact, the next
  // call finds it here and checks its ride. The loop must run before the swap below, which
  // replaces this list.
  const std::vector<engine::Ref<engine::Object>> left = removedObjects;
  for (const auto& r : left) {
    engine::Object* o = r.Get();
    if (!o) continue;
    if (!shipStartPositions.empty()) CheckDriveEnd(*o, Ride::Ship);
    if (!vehicleStartPositions.empty()) CheckDriveEnd(*o, Ride::Vehicle);
  }
  removedObjects.swap(groundObjects);
  groundObjects.clear();
  groundRigids.clear();
}

void GroundManager::CheckDriveEnd(engine::Object& obj, Ride ride) {
  engine::Component* k = FindVehicle(obj, ride);
  if (!k) return;
  std::vector<RideStart>& starts = Starts(ride);
  RideStart* start = FindStart(starts, k);
  if (!start) return;
  const engine::Object* vehicle = &k->GetObject();
  for (const auto& m : all) {
    if (!m) continue;
    // The whole parent chain is searched, so standing on a crate inside the vehicle's object also
    // keeps the ride open.
    for (const auto& g : m->groundObjects)
      if (Inside(g.Get(), vehicle)) return;  // somebody still rides it
  }
  const float d = HorizontalDistance(start->position, obj.GetTransform().Position());
  if (d > 0) Book(ride, d);
  std::erase_if(starts, [k](const RideStart& s) { return s.vehicle.Get() == k; });
}

void GroundManager::FrameTick() {
  if (!shipStartPositions.empty()) CheckDriveUpdate(Ride::Ship);
  if (!vehicleStartPositions.empty()) CheckDriveUpdate(Ride::Vehicle);
}

void GroundManager::CheckDriveUpdate(Ride ride) {
  for (const auto& g : groundObjects) {
    engine::Object* o = g.Get();
    if (!o) continue;
    engine::Component* k = FindVehicle(*o, ride);
    if (!k) continue;
    RideStart* start = FindStart(Starts(ride), k);
    if (!start) continue;
    const Vector3 now = o->GetTransform().Position();
    const float d = HorizontalDistance(start->position, now);
    // Distances are straight lines, so booking in stretches lets a curved route count for more
    // than its end-to-end length. At 5.2 from the start, 5.2 is booked and the start moves here;
    // if the ride ends 3 further on, another 3 is booked.
    if (d > kRideStretch) {
      Book(ride, d);
      start->position = now;
    }
  }
}

bool GroundManager::IsStanding(const engine::Object* item) const {
  if (!item) return false;
  for (auto it = groundObjects.rbegin(); it != groundObjects.rend(); ++it)
    if (Inside(it->Get(), item)) return true;
  return false;
}

bool GroundManager::IsStandingAny(const engine::Object* item) {
  for (const auto& m : all)
    if (m && m->IsStanding(item)) return true;
  return false;
}

void GroundManager::DistributeForce(const Vector3& force, const Vector3& pos) {
  if (groundRigids.empty()) return;
  // Null bodies count in the divisor, so the part of the push that falls on static ground is
  // simply not applied to anything.
  const Vector3 share = force / static_cast<float>(groundRigids.size());
  const float dt = engine::Time::FixedDeltaTime();
  for (const auto& r : groundRigids) {
    engine::RigidBody* b = r.Get();
    if (!b) continue;
    // A light body under a heavy push would be shot away: no share beyond what changes its
    // velocity by 10 in one step.
    const Vector3 f = Vector3::ClampMagnitude(share, b->Mass() / dt * 10.0f);
    SafeForces::SafeAddForceAtPosition(*b, f, pos, engine::ForceMode::Force);
  }
}

void GroundManager::Reset() {
  const std::vector<engine::Ref<engine::Object>> copy = groundObjects;
  // Cleared before the checks, because CheckDriveEnd would otherwise find this figure still
  // standing on the vehicle and keep the ride open.
  groundObjects.clear();
  groundRigids.clear();
  for (const auto& r : copy) {
    engine::Object* o = r.Get();
    if (!o) continue;
    CheckDriveEnd(*o, Ride::Ship);
    CheckDriveEnd(*o, Ride::Vehicle);
  }
}

void GroundManager::ResetOnSceneUnload() {
  for (const auto& m : all) {
    if (!m) continue;
    m->groundRigids.clear();
    m->groundObjects.clear();
  }
  shipStartPositions.clear();
  vehicleStartPositions.clear();
}
