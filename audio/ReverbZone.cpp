/*
 * Measures how deep a point lies in a box zone, and passes on trigger events only for colliders
 * tagged "Player".
 */
#include "audio/ReverbZone.h"

#include <algorithm>
#include <cmath>

#include "audio/ReverbManager.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

float ReverbZone::GetWeight(const engine::Vector3& pos) const {
  const engine::BoxCollider* box = collider.Get();
  if (!box) box = GetObject().GetComponent<engine::BoxCollider>();
  // An edge width of 0 returns early because it is the divisor below.
  if (!box || innerZoneOffset == 0) return 0;
  const engine::Vector3 d = GetTransform().InverseTransformPoint(pos) - box->Center();
  const engine::Vector3 half = box->Size() * 0.5f;
  float w = 1;
  // The nearest face decides. With half.x = 5, d.x = 4 and an offset of 2, the x edge is 1 and
  // gives 0.5; if y and z are deeper, the result is half of `weight`. Outside the box an edge is
  // negative and clamps to 0.
  for (float edge : {half.x - std::fabs(d.x), half.y - std::fabs(d.y), half.z - std::fabs(d.z)})
    w = std::min(w, std::clamp(edge / innerZoneOffset, 0.0f, 1.0f));
  return weight * w;
}

void ReverbZone::OnActivated() { collider.Reset(GetObject().GetComponent<engine::BoxCollider>()); }

void ReverbZone::OnZoneEnter(engine::Collider& other) {
  if (!other.GetObject().CompareTag("Player")) return;
  if (ReverbManager* m = ReverbManager::instance.Get()) m->ZoneEntered(*this);
}

void ReverbZone::OnZoneExit(engine::Collider& other) {
  if (!other.GetObject().CompareTag("Player")) return;
  if (ReverbManager* m = ReverbManager::instance.Get()) m->ZoneLeft(*this);
}
