// Ray casts, sphere casts and overlaps of PhysicsWorld.
#include <algorithm>
#include <cmath>

#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using detail::FromBt;
using detail::PhysObject;
using detail::ToBt;

namespace {

// Ray or sweep length used when maxDistance is infinite. The end point is origin + dir * len, and
// a zero component of dir times infinity would be NaN, so the length must be finite. A finite
// maxDistance is used as given, even above this value.
constexpr float kFar = 1e6f;

// Layer and trigger rules shared by the three callbacks, applied in two stages: Object drops whole
// Bullet objects before Bullet tests their shapes, then Accept judges the one collider that was
// touched.
struct Filter {
  uint32_t layerMask;
  QueryTriggers triggers;

  // Coarse test only: any shared layer bit lets the whole object through. With layerBits 0b101 and
  // mask 0b100 it passes, though a child collider on layer 0 is still refused later by Accept.
  // Objects with no PhysObject behind their user pointer are skipped.
  bool Object(const btCollisionObject* co) const {
    auto* o = static_cast<const PhysObject*>(co->getUserPointer());
    if (!o) return false;
    if (o->kind == PhysObject::Kind::Trigger && triggers == QueryTriggers::Ignore) return false;
    return (o->layerBits & layerMask) != 0;
  }
  // Turns a reported child index into its collider, or null when the hit must be ignored. The
  // trigger and layer checks are repeated here because they concern this collider, not the object
  // as a whole.
  Collider* Accept(const btCollisionObject* co, int childIndex) const {
    auto* o = static_cast<const PhysObject*>(co->getUserPointer());
    if (!o) return nullptr;
    Collider* c = o->ColliderAt(childIndex);
    if (!c) return nullptr;
    if (c->IsTrigger() && triggers == QueryTriggers::Ignore) return nullptr;
    // The layer must be 0 to 31; a shift by 32 or more is undefined for a 32-bit value.
    if (!(layerMask & (1u << c->GetObject().Layer()))) return nullptr;
    return c;
  }
};

// For compound shapes Bullet passes the child's index in m_triangleIndex. Callers use this only
// for compounds and take child 0 otherwise; -1 means Bullet gave no shape info.
int ChildOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// Collects ray hits in one of two modes: with `all` unset, hits holds at most the nearest one;
// with it set, one entry per accepted report, in Bullet's order. from, to and length must describe
// the same segment, since points and distances are both worked out from the hit fraction.
struct RayHits : btCollisionWorld::RayResultCallback {
  Filter filter;
  btVector3 from, to;
  bool all = false;
  std::vector<RaycastHit> hits;
  float length = 0;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Object(static_cast<btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const btCollisionObject* co = r.m_collisionObject;
    auto* o = static_cast<const PhysObject*>(co->getUserPointer());
    int child = (o && o->compound) ? ChildOf(r.m_localShapeInfo) : 0;
    Collider* c = filter.Accept(co, child);
    // Returning the fraction unchanged leaves the ray unclipped, so a refused collider does not
    // hide what lies behind it.
    if (!c) return m_closestHitFraction;
    RaycastHit h;
    h.point = FromBt(from.lerp(to, r.m_hitFraction));
    // Bullet may give the normal in the object's own frame; only the rotation is applied, as a
    // direction has no position.
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : co->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    h.normal = FromBt(n.normalized());
    // The fraction runs from 0 to 1 along the segment: 0.25 of a length of 40 is a distance of 10.
    h.distance = r.m_hitFraction * length;
    h.collider = c;
    h.rigidBody = c->AttachedRigidBody();
    m_collisionObject = co;
    if (all) {
      hits.push_back(h);
      // The closest fraction stays as it was, so farther shapes are still reported.
      return m_closestHitFraction;
    }
    hits.assign(1, h);
    // Shortens the ray to this hit, so Bullet passes over anything farther and a later report can
    // only be a nearer one that replaces it.
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

// Keeps the nearest accepted hit of a swept sphere, narrowing the sweep at each one as the
// single-hit ray does. `hit` has meaning only once `found` is true.
struct SweepHit : btCollisionWorld::ConvexResultCallback {
  Filter filter;
  btVector3 from, to;
  float length = 0;
  bool found = false;
  RaycastHit hit;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Object(static_cast<btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    // A shape the sphere already overlaps at the start is not a hit.
    if (r.m_hitFraction <= 0.0f) return m_closestHitFraction;
    const btCollisionObject* co = r.m_hitCollisionObject;
    auto* o = static_cast<const PhysObject*>(co->getUserPointer());
    int child = (o && o->compound) ? ChildOf(r.m_localShapeInfo) : 0;
    Collider* c = filter.Accept(co, child);
    if (!c) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : co->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Despite the field's name, Bullet gives a convex sweep's hit point in world space, so it is
    // not transformed.
    hit.point = FromBt(r.m_hitPointLocal);
    hit.normal = FromBt(n.normalized());
    // This is how far the sphere's centre travelled, not the distance to the hit point: radius 0.5
    // swept straight at a wall 10 away gives 9.5.
    hit.distance = r.m_hitFraction * length;
    hit.collider = c;
    hit.rigidBody = c->AttachedRigidBody();
    found = true;
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

// Gathers each touched collider once, however many contact points Bullet reports for it.
struct OverlapHits : btCollisionWorld::ContactResultCallback {
  Filter filter;
  std::vector<Collider*> found;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Object(static_cast<btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // A positive distance is a gap between the shapes; zero, just touching, counts as an overlap.
    if (cp.getDistance() > 0.0f) return 0;
    // The probe is one side; the other side is the world's object.
    auto* o0 = static_cast<const PhysObject*>(w0->getCollisionObject()->getUserPointer());
    // The probe's user pointer is null, so the side that has one is the world's object. The child
    // index must come from that same side.
    const btCollisionObject* co = o0 ? w0->getCollisionObject() : w1->getCollisionObject();
    const PhysObject* o = static_cast<const PhysObject*>(co->getUserPointer());
    int child = o && o->compound ? (o0 ? index0 : index1) : 0;
    if (Collider* c = filter.Accept(co, child))
      if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }
};

// Shared by the overlap queries. The probe is never added to the world, so it and the shape need
// to live only for this call. Returns the number written, at most out.size(): 12 overlaps with
// room for 8 give 8, and the other four are dropped without notice. Entries past the returned
// count are left untouched.
int Overlap(detail::WorldImpl& w, btCollisionShape& shape, const btTransform& t, std::span<Collider*> out,
            uint32_t mask, QueryTriggers triggers) {
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(t);
  OverlapHits cb;
  cb.filter = {mask, triggers};
  w.world.contactTest(&probe, cb);
  // Report in the world's order, whatever order Bullet's tree gave.
  std::vector<Collider*> ordered;
  for (auto& o : w.objects)
    for (Collider* c : o->colliders)
      if (c && std::find(cb.found.begin(), cb.found.end(), c) != cb.found.end()) ordered.push_back(c);
  int n = 0;
  for (Collider* c : ordered) {
    if (n >= static_cast<int>(out.size())) break;
    out[n++] = c;
  }
  return n;
}

}  // namespace

// The direction may have any length but zero. On false, `hit` is left as the caller had it.
bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, QueryTriggers triggers) {
  Vector3 dir = direction.Normalized();
  // Written as !(maxDistance > 0) so that NaN is refused along with zero and negative values.
  if (dir.SqrMagnitude() == 0.0f || !(maxDistance > 0)) return false;
  // Must come before the cast, which sees only the poses Bullet holds at that moment.
  if (autoSyncTransforms_) SyncTransforms();
  float len = std::isfinite(maxDistance) ? maxDistance : kFar;
  RayHits cb;
  cb.filter = {layerMask, triggers};
  cb.from = ToBt(origin);
  cb.to = ToBt(origin + dir * len);
  cb.length = len;
  impl_->world.rayTest(cb.from, cb.to, cb);
  if (cb.hits.empty()) return false;
  hit = cb.hits[0];
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggers triggers) {
  Vector3 dir = direction.Normalized();
  if (dir.SqrMagnitude() == 0.0f || !(maxDistance > 0)) return {};
  if (autoSyncTransforms_) SyncTransforms();
  float len = std::isfinite(maxDistance) ? maxDistance : kFar;
  RayHits cb;
  cb.all = true;
  cb.filter = {layerMask, triggers};
  cb.from = ToBt(origin);
  cb.to = ToBt(origin + dir * len);
  cb.length = len;
  impl_->world.rayTest(cb.from, cb.to, cb);
  // Bullet reports hits in no useful order, so they are sorted nearest first; equal distances keep
  // the order they were reported in.
  std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return cb.hits;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
  Vector3 dir = direction.Normalized();
  if (dir.SqrMagnitude() == 0.0f || !(maxDistance > 0) || !(radius > 0)) return false;
  if (autoSyncTransforms_) SyncTransforms();
  float len = std::isfinite(maxDistance) ? maxDistance : kFar;
  btSphereShape sphere(radius);
  SweepHit cb;
  cb.filter = {layerMask, triggers};
  cb.from = ToBt(origin);
  cb.to = ToBt(origin + dir * len);
  cb.length = len;
  // Both ends have the same rotation, so the sweep is a pure translation.
  btTransform a(btQuaternion::getIdentity(), cb.from), b(btQuaternion::getIdentity(), cb.to);
  impl_->world.convexSweepTest(&sphere, a, b, cb);
  if (!cb.found) return false;
  hit = cb.hit;
  return true;
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::span<Collider*> out, uint32_t layerMask,
                                QueryTriggers triggers) {
  if (!(radius > 0)) return 0;
  if (autoSyncTransforms_) SyncTransforms();
  btSphereShape s(radius);
  return Overlap(*impl_, s, detail::MakeBt(center, Quaternion::identity()), out, layerMask, triggers);
}

int PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                             std::span<Collider*> out, uint32_t layerMask, QueryTriggers triggers) {
  if (autoSyncTransforms_) SyncTransforms();
  // Negative half extents count by their size: (-1, 2, 3) is the same box as (1, 2, 3).
  Vector3 h{std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
  btBoxShape s(ToBt(h));
  // Bullet shapes start with a small collision margin; at zero the box is tested with its full
  // half extents and no rounded shell.
  s.setMargin(0.0f);
  return Overlap(*impl_, s, detail::MakeBt(center, rotation.Normalized()), out, layerMask, triggers);
}

// p0 and p1 are the centres of the end caps, not the tips. From (0, 0, 0) to (0, 2, 0) with radius
// 0.5, len is 2, the centre is at y = 1 and the capsule reaches from y = -0.5 to 2.5.
int PhysicsWorld::OverlapCapsule(const Vector3& p0, const Vector3& p1, float radius, std::span<Collider*> out,
                                 uint32_t layerMask, QueryTriggers triggers) {
  if (!(radius > 0)) return 0;
  if (autoSyncTransforms_) SyncTransforms();
  Vector3 axis = p1 - p0;
  float len = axis.Magnitude();
  // Bullet's capsule lies along Y, so up is turned onto the segment. Coinciding points have no
  // direction and would divide by zero; the capsule is then a sphere and needs no rotation.
  Quaternion rot = len > 0 ? Quaternion::FromToRotation(Vector3::up(), axis / len) : Quaternion::identity();
  btCapsuleShape s(radius, len);
  return Overlap(*impl_, s, detail::MakeBt((p0 + p1) * 0.5f, rot), out, layerMask, triggers);
}

}  // namespace engine
