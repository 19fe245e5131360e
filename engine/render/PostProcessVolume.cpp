/*
 * Keeps the list of living post-process volumes and measures how far a point is from a volume's
 * colliders. Constructor and destructor maintain the list that All exposes. DistanceTo takes the
 * smallest ColliderDistance over the object's enabled colliders, in world units, with 0 meaning
 * inside and infinity meaning nothing to touch.
 */
#include "engine/render/PostProcessVolume.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"

namespace engine {

namespace {

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

/// Distance from a world point to a box given in the collider's local frame (centre, size).
float BoxDistance(const Transform& t, const Vector3& centre, const Vector3& size, const Vector3& p) {
  // Clamping in the local frame finds the nearest box point whatever the rotation; going back to
  // world space before measuring applies the scale. A point inside clamps to itself and gives 0.
  // Size must not be negative, since std::clamp needs low <= high.
  Vector3 q = t.InverseTransformPoint(p) - centre;
  Vector3 h = size * 0.5f;
  Vector3 c{std::clamp(q.x, -h.x, h.x), std::clamp(q.y, -h.y, h.y), std::clamp(q.z, -h.z, h.z)};
  return Vector3::Distance(t.TransformPoint(c + centre), p);
}

float SegmentDistance(const Vector3& a, const Vector3& b, const Vector3& p) {
  Vector3 ab = b - a;
  float len2 = Vector3::Dot(ab, ab);
  // A segment of zero length is treated as the point a, which avoids dividing by zero.
  float s = len2 > 0.0f ? Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2) : 0.0f;
  return Vector3::Distance(a + ab * s, p);
}

float ColliderDistance(const Collider& c, const Vector3& p) {
  const Transform& t = c.GetTransform();
  Vector3 scale = t.LossyScale();
  if (auto* s = dynamic_cast<const SphereCollider*>(&c)) {
    // The largest axis scale sets the radius, so the sphere stays round under uneven scaling.
    float r = s->Radius() * std::max(std::fabs(scale.x), MaxAbs(scale.y, scale.z));
    return std::max(0.0f, Vector3::Distance(t.TransformPoint(s->Center()), p) - r);
  }
  if (auto* b = dynamic_cast<const BoxCollider*>(&c)) return BoxDistance(t, b->Center(), b->Size(), p);
  if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
    int axis = std::clamp(cap->Direction(), 0, 2);
    float along = axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z;
    float across = axis == 0 ? MaxAbs(scale.y, scale.z) : axis == 1 ? MaxAbs(scale.x, scale.z) : MaxAbs(scale.x, scale.y);
    // At scale 1, height 2 and radius 0.5 give half = 0.5; a height under twice the radius gives
    // 0, leaving a sphere.
    float r = cap->Radius() * across;
    // The straight part between the caps' centres, in world units along the axis.
    float half = std::max(0.0f, cap->Height() * std::fabs(along) * 0.5f - r);
    Vector3 dir = axis == 0 ? t.Right() : axis == 1 ? t.Up() : t.Forward();
    Vector3 mid = t.TransformPoint(cap->Center());
    return std::max(0.0f, SegmentDistance(mid - dir * half, mid + dir * half, p) - r);
  }
  if (auto* m = dynamic_cast<const MeshCollider*>(&c)) {
    if (!m->Mesh() || m->Mesh()->vertices.empty()) return std::numeric_limits<float>::infinity();
    Vector3 lo = m->Mesh()->vertices.front(), hi = lo;
    for (const Vector3& v : m->Mesh()->vertices) {
      lo = Vector3::Min(lo, v);
      hi = Vector3::Max(hi, v);
    }
    // A mesh counts as the local box around its vertices, so a point in a hollow of it is at
    // distance 0. The box is recomputed on each call.
    return BoxDistance(t, (lo + hi) * 0.5f + m->Center(), hi - lo, p);
  }
  return std::numeric_limits<float>::infinity();
}

std::vector<PostProcessVolume*>& Registry() {
  // Built on first use, so it exists before the first volume registers.
  static std::vector<PostProcessVolume*> volumes;  // main thread only, like the scene
  return volumes;
}

}  // namespace

PostProcessVolume::PostProcessVolume() { Registry().push_back(this); }

PostProcessVolume::~PostProcessVolume() { std::erase(Registry(), this); }

// This is the live list: creating or destroying a volume while looping over it invalidates the
// iterators.
const std::vector<PostProcessVolume*>& PostProcessVolume::All() { return Registry(); }

void PostProcessVolume::SetWeight(float w) { weight_ = Mathf::Clamp01(w); }

// Creates an empty profile on demand; an existing one may be shared, and edits then reach its
// other volumes.
PostProcessProfile& PostProcessVolume::EditProfile() {
  if (!profile_) profile_ = std::make_shared<PostProcessProfile>();
  return *profile_;
}

float PostProcessVolume::DistanceTo(const Vector3& point) const {
  float best = std::numeric_limits<float>::infinity();
  for (Collider* c : GetObject().GetComponents<Collider>())
    if (c->Enabled()) best = std::min(best, ColliderDistance(*c, point));
  return best;
}

}  // namespace engine
