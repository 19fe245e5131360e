/*
 * Keeps a list of held objects per figure and two class-wide lists, the active managers and the
 * start positions, and turns hand reports into pick-up and let-go events. ObjectGrabbed checks the
 * lists of the active managers first, so that only a first holder triggers OnGrab and stores a
 * start position. ObjectReleased and Reset take their entries out and then hand over to
 * CheckCarryEnd, which does nothing while another entry still holds the object. That order
 * matters: an entry left in the list would count as a holder and the carry would not end.
 */
#include "character/GrabManager.h"

#include <algorithm>
#include <cmath>

#include "character/Floppet.h"
#include "character/FloppetHooks.h"
#include "character/IGrabbable.h"
#include "character/SafeForces.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

using engine::Vector3;

std::vector<engine::Ref<GrabManager>> GrabManager::all;
std::vector<GrabManager::StartPosition> GrabManager::grabStartPositions;

namespace {

// A live object is found by its handle (an id of a destroyed object may be reused by a later
// engine); a destroyed one only by its id among entries whose handle died too.
bool Matches(const engine::Ref<engine::Object>& ref, uint64_t id, uint64_t wanted, const engine::Object* alive) {
  if (alive) return ref.Get() == alive;
  return !ref && id == wanted;
}

engine::Object* LiveObject(const GrabManager::Held& h) { return h.object.Get(); }

// Walks from `o` up to the root, `o` itself included. A null `o`, as a destroyed entry gives,
// yields false.
bool Inside(const engine::Object* o, const engine::Object* item) {
  for (; o; o = o->Parent())
    if (o == item) return true;
  return false;
}

}  // namespace

void GrabManager::OnActivated() {
  // Removing this manager before adding it keeps it from standing in the list twice if it is
  // activated again; dead handles go at the same time.
  std::erase_if(all, [this](const engine::Ref<GrabManager>& m) { return !m || m.Get() == this; });
  all.emplace_back(this);
  floppet = GetObject().GetComponentInParent<Floppet>(true);
}

void GrabManager::OnDeactivated() {
  std::erase_if(all, [this](const engine::Ref<GrabManager>& m) { return !m || m.Get() == this; });
}

IGrabbable* GrabManager::FindGrabbable(engine::Object& obj) { return obj.GetComponentInParent<IGrabbable>(true); }

bool GrabManager::HeldByAnybody(uint64_t objectId) {
  for (const auto& m : all)
    if (m)
      for (const Held& h : m->grabbedObjects)
        if (h.id == objectId) return true;
  return false;
}

void GrabManager::ObjectGrabbed(engine::Object& obj) {
  // Must be read before the push below, or the new entry would count as an earlier holder and
  // OnGrab would not be called.
  const bool first = !HeldByAnybody(obj.Id());
  grabbedObjects.push_back({&obj, obj.Id()});
  if (!first) return;
  if (IGrabbable* g = FindGrabbable(obj)) g->OnGrab();
  std::erase_if(grabStartPositions, [&](const StartPosition& s) { return Matches(s.object, s.id, obj.Id(), &obj); });
  grabStartPositions.push_back({&obj, obj.Id(), obj.GetTransform().Position()});
  if (Floppet* held = obj.GetComponentInParent<Floppet>(true)) held->grabbedByFloppet = floppet;
}

void GrabManager::ObjectReleased(engine::Object& obj) { ObjectReleased(obj.Id()); }

void GrabManager::ObjectReleased(uint64_t objectId) {
  // Drops a single entry, so with both hands on the object the second one keeps the carry going.
  auto it = std::find_if(grabbedObjects.begin(), grabbedObjects.end(), [&](const Held& h) { return h.id == objectId; });
  // A release of something this figure does not hold (say after a reset already let it go)
  // must not tell the object a second time.
  if (it == grabbedObjects.end()) return;
  engine::Object* obj = it->object.Get();
  grabbedObjects.erase(it);
  CheckCarryEnd(objectId, obj);
}

void GrabManager::CheckCarryEnd(uint64_t objectId, engine::Object* obj) {
  if (HeldByAnybody(objectId)) return;
  if (obj)
    if (IGrabbable* g = FindGrabbable(*obj)) g->OnRelease();
  auto start = std::find_if(grabStartPositions.begin(), grabStartPositions.end(),
                            [&](const StartPosition& s) { return Matches(s.object, s.id, objectId, obj); });
  if (start != grabStartPositions.end()) {
    if (obj) {
      // Height does not count: from (0, 0, 0) to (3, 5, 4) the carry is 5 long.
      const Vector3 d = obj->GetTransform().Position() - start->position;
      const float metres = std::sqrt(d.x * d.x + d.z * d.z);
      if (metres > kMinCarry && floppet && FloppetHooks::addCarry) FloppetHooks::addCarry(*floppet, metres);
    }
    grabStartPositions.erase(start);
  }
  // While the throwCheat hook returns true, a released figure stays marked as grabbed by its last
  // holder.
  const bool throwCheat = FloppetHooks::throwCheat && FloppetHooks::throwCheat();
  if (obj && !throwCheat)
    if (Floppet* held = obj->GetComponentInParent<Floppet>(true)) held->grabbedByFloppet.Reset();
}

bool GrabManager::IsGrabbed(const engine::Object* item) const {
  if (!item) return false;
  for (auto it = grabbedObjects.rbegin(); it != grabbedObjects.rend(); ++it)
    if (Inside(LiveObject(*it), item)) return true;
  return false;
}

void GrabManager::DistributeForce(const Vector3& force) {
  if (grabbedObjects.empty()) return;
  // Entries are counted, not objects: a force of 300 over three entries gives 100 each, and an
  // object held by both hands gets two of these shares. The share of a destroyed entry is lost.
  const Vector3 share = force / static_cast<float>(grabbedObjects.size());
  for (const Held& h : grabbedObjects)
    if (engine::Object* o = LiveObject(h))
      if (auto* body = o->GetComponentInParent<engine::RigidBody>(true))
        SafeForces::SafeAddForce(*body, share, engine::ForceMode::Force);
}

void GrabManager::Reset() {
  std::vector<Held> copy;
  // Empties the member list before the first CheckCarryEnd, so that this figure no longer counts
  // as a holder of its own objects.
  copy.swap(grabbedObjects);
  // An object both hands held stands twice: it is released to the level once. A destroyed one
  // only loses its start position.
  std::vector<uint64_t> done;
  for (const Held& h : copy) {
    if (std::find(done.begin(), done.end(), h.id) != done.end()) continue;
    done.push_back(h.id);
    CheckCarryEnd(h.id, LiveObject(h));
  }
}

bool GrabManager::IsGrabbedAny(const engine::Object* item) {
  for (const auto& m : all)
    if (m && m->IsGrabbed(item)) return true;
  return false;
}

Floppet* GrabManager::GrabbedBy(const engine::Object* item) {
  for (const auto& m : all)
    if (m && m->IsGrabbed(item)) return m->floppet.Get();
  return nullptr;
}

void GrabManager::Release(const engine::Object* item, float delay) {
  const std::vector<engine::Ref<Floppet>> figures = Floppet::all;  // a release may change the list
  for (const auto& f : figures)
    if (f) f->ReleaseGrab(item, delay);
}
