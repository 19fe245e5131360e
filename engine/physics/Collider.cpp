/*
 * Turns collider settings into Bullet shapes and answers questions about a single collider: its
 * bounds, its body, its material and a ray against it alone. Setters store the new value and mark
 * the collider's simulation record as dirty through ShapeChanged, while activation and the trigger
 * switch take the collider in and out of the world at once. MakeShape and Volume read the same
 * settings with the scale passed in, so a shape and its volume have to be changed together.
 * Queries depend on a record and shape being present and give an empty answer without them. The
 * mesh code also extracts an unscaled triangle surface with merged vertices.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BulletBridge.h"
#include "LinearMath/btConvexHullComputer.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace {
// Raised before each use, so the first collider gets id 1 and 0 is never given out. Contact pairs
// are keyed and ordered by these ids.
uint64_t g_lastColliderId = 0;
const PhysicsMaterial kDefaultMaterial{};

std::unique_ptr<detail::ColliderShape> Wrap(std::unique_ptr<btCollisionShape> shape) {
  auto s = std::make_unique<detail::ColliderShape>();
  s->shape = std::move(shape);
  return s;
}

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxComponent(const Vector3& v) { return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z))); }
}  // namespace

// The static map holds a reference to each material, so a name keeps yielding the same object
// until the program ends. A first request finds a null entry, which is filled through the
// reference m.
std::shared_ptr<PhysicsMaterial> PhysicsMaterial::Named(const std::string& name) {
  static std::map<std::string, std::shared_ptr<PhysicsMaterial>> named;
  std::shared_ptr<PhysicsMaterial>& m = named[name];
  if (!m) {
    m = std::make_shared<PhysicsMaterial>();
    m->name = name;
  }
  return m;
}

float PhysicsMaterial::Combine(float a, CombineMode ma, float b, CombineMode mb) {
  // The mode with the higher enumerator value wins, so swapping the two materials gives the same
  // result and reordering the enum changes which mode prevails. With 0.4 and 0.8, Average gives
  // 0.6 and Multiply 0.32.
  switch (std::max(ma, mb)) {
    case CombineMode::Average: return (a + b) * 0.5f;
    case CombineMode::Minimum: return std::min(a, b);
    case CombineMode::Multiply: return a * b;
    case CombineMode::Maximum: return std::max(a, b);
  }
  return (a + b) * 0.5f;
}

// ---------------------------------------------------------------- Collider

Collider::Collider() : id_(++g_lastColliderId) {}
Collider::~Collider() = default;

void Collider::SetIsTrigger(bool on) {
  if (on == isTrigger_) return;
  isTrigger_ = on;
  // A trigger lives apart from its body's compound: rejoin the simulation in the new role.
  if (IsActiveAndEnabled() && PhysicsWorld::Find()) {
    auto& w = PhysicsWorld::Find()->Impl();
    // ColliderOff has to come first, so the collider leaves its old role before ColliderOn sees
    // the new value of isTrigger_.
    w.ColliderOff(*this);
    w.ColliderOn(*this);
  }
}

// Dropping the private copy makes the shared material effective again. It also ends the life of
// any reference Material() returned before.
void Collider::SetSharedMaterial(std::shared_ptr<PhysicsMaterial> m) {
  sharedMaterial_ = std::move(m);
  ownMaterial_.reset();
}

// The first call copies the shared material, or the defaults if there is none, so edits through
// the result do not reach other colliders. From then on later edits to the shared material no
// longer show here, because EffectiveMaterial prefers the copy.
PhysicsMaterial& Collider::Material() {
  if (!ownMaterial_) ownMaterial_ = std::make_unique<PhysicsMaterial>(sharedMaterial_ ? *sharedMaterial_ : kDefaultMaterial);
  return *ownMaterial_;
}

const PhysicsMaterial& Collider::EffectiveMaterial() const {
  if (ownMaterial_) return *ownMaterial_;
  if (sharedMaterial_) return *sharedMaterial_;
  return kDefaultMaterial;
}

void Collider::MaterialChanged() {
  // Contacts made from now on use the new values; existing contact points keep theirs.
  if (!physObject_ || !physObject_->co) return;
  physObject_->co->setFriction(EffectiveMaterial().dynamicFriction);
  // Bodies resting on a static collider sleep through its change unless woken.
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->Impl().WakeTouching(*physObject_);
}

// Uses the pose Bullet holds now and does not sync transforms first, unlike Raycast. Without a
// record or shape the result is a default Bounds.
Bounds Collider::WorldBounds() const {
  if (!physObject_ || !physObject_->co || !shape_) return Bounds();
  const btCollisionShape& shape = *shape_->shape;
  btTransform t = physObject_->co->getWorldTransform();
  // In a compound the shape has its own place; otherwise it sits at the object's frame.
  if (physObject_->compound && childIndex_ >= 0 && childIndex_ < physObject_->compound->getNumChildShapes())
    t = t * physObject_->compound->getChildTransform(childIndex_);
  btVector3 mn, mx;
  shape.getAabb(t, mn, mx);
  return Bounds::MinMax(detail::FromBt(mn), detail::FromBt(mx));
}

RigidBody* Collider::AttachedRigidBody() const {
  // A record already knows its body, and for a trigger that may be null. Static colliders and
  // those without a record go through FindBody.
  if (physObject_ && physObject_->kind == detail::PhysObject::Kind::Body) return physObject_->body;
  if (physObject_ && physObject_->kind == detail::PhysObject::Kind::Trigger) return physObject_->body;
  return detail::FindBody(*this);
}

bool Collider::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit) const {
  PhysicsWorld* w = PhysicsWorld::Find();
  if (!w || !IsActiveAndEnabled()) return false;
  // The sync comes before the record and shape are checked and read, so the cast works with what
  // the sync leaves behind.
  if (w->AutoSyncTransforms()) w->SyncTransforms();
  if (!physObject_ || !physObject_->co || !shape_) return false;
  Vector3 dir = direction.Normalized();
  if (dir.SqrMagnitude() == 0.0f) return false;
  // An infinite length would turn into NaN on every axis where the direction is 0, so an unbounded
  // ray is cut to a finite one.
  float len = std::isfinite(maxDistance) ? maxDistance : 1e6f;
  btTransform shapeT = physObject_->co->getWorldTransform();
  if (physObject_->compound && childIndex_ >= 0) shapeT = shapeT * physObject_->compound->getChildTransform(childIndex_);
  btVector3 from = detail::ToBt(origin), to = detail::ToBt(origin + dir * len);
  btCollisionWorld::ClosestRayResultCallback cb(from, to);
  // A temporary object carries this collider's own shape and pose, so the ray meets neither the
  // rest of the compound nor other objects. It only borrows the shape.
  btCollisionObject probe;
  probe.setCollisionShape(shape_->shape.get());
  probe.setWorldTransform(shapeT);
  btCollisionObjectWrapper wrap(nullptr, shape_->shape.get(), &probe, shapeT, -1, -1);
  btCollisionWorld::rayTestSingleInternal(btTransform(btQuaternion::getIdentity(), from),
                                          btTransform(btQuaternion::getIdentity(), to), &wrap, cb);
  if (!cb.hasHit()) return false;
  hit.point = detail::FromBt(cb.m_hitPointWorld);
  hit.normal = detail::FromBt(cb.m_hitNormalWorld).Normalized();
  // The hit fraction runs from 0 to 1 along the segment: 0.25 on a ray of length 40 is a distance
  // of 10.
  hit.distance = cb.m_closestHitFraction * len;
  hit.collider = const_cast<Collider*>(this);
  hit.rigidBody = AttachedRigidBody();
  return true;
}

void Collider::OnActivated() { PhysicsWorld::Get().Impl().ColliderOn(*this); }

void Collider::OnDeactivated() {
  // Find may return null, and then there is no simulation left to leave.
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->Impl().ColliderOff(*this);
}

void Collider::SetCenter(const Vector3& c) {
  center_ = c;
  ShapeChanged();
}

// Nothing is rebuilt here. The record's flag says what is stale and the world's flag says that
// something is, so several changes in a row only set the same flags again.
void Collider::ShapeChanged() {
  if (!physObject_) return;
  physObject_->dirty = true;
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->Impl().anyDirty = true;
}

// ---------------------------------------------------------------- shapes

void BoxCollider::SetSize(const Vector3& s) {
  size_ = s;
  ShapeChanged();
}
std::unique_ptr<detail::ColliderShape> BoxCollider::MakeShape(const Vector3& scale, bool) {
  // Bullet takes half extents. Abs keeps them positive under a negative size or mirrored scale.
  Vector3 half = Abs(Vector3::Scale(size_, scale)) * 0.5f;
  auto s = std::make_unique<btBoxShape>(detail::ToBt(half));
  // Bullet's box margin is inside the box; keep it small next to thin boxes.
  float smallest = std::min(half.x, std::min(half.y, half.z));
  // A fifth of the smallest half extent, held between 0.001 and 0.04: a half extent of 0.05 gives
  // 0.01, while 1 would give 0.2 and is capped at 0.04.
  s->setMargin(std::min(0.04f, std::max(0.001f, smallest * 0.2f)));
  return Wrap(std::move(s));
}
float BoxCollider::Volume(const Vector3& scale) const {
  Vector3 s = Abs(Vector3::Scale(size_, scale));
  return s.x * s.y * s.z;
}

void SphereCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}
std::unique_ptr<detail::ColliderShape> SphereCollider::MakeShape(const Vector3& scale, bool) {
  // A sphere cannot stretch, so the largest scale axis sets the radius: 0.5 under scale (1, 2, 3)
  // becomes 1.5. Volume repeats this rule.
  return Wrap(std::make_unique<btSphereShape>(std::fabs(radius_) * MaxComponent(scale)));
}
float SphereCollider::Volume(const Vector3& scale) const {
  float r = std::fabs(radius_) * MaxComponent(scale);
  return 4.0f / 3.0f * Mathf::PI * r * r * r;
}

void CapsuleCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}
void CapsuleCollider::SetHeight(float h) {
  height_ = h;
  ShapeChanged();
}
void CapsuleCollider::SetDirection(int axis) {
  // Out-of-range axes are clamped, so 5 becomes 2 (z) and -1 becomes 0 (x).
  direction_ = std::clamp(axis, 0, 2);
  ShapeChanged();
}
namespace {
// The height includes both caps, while Bullet wants only the straight part, returned in cyl.
// Radius 0.5 and height 2 along y under scale (1, 2, 1) give r = 0.5 and cyl = 4 - 1 = 3. A height
// below two radii gives cyl = 0, which is a sphere.
void CapsuleDims(int dir, float radius, float height, const Vector3& scale, float& r, float& cyl) {
  Vector3 s = Abs(scale);
  float along = dir == 0 ? s.x : (dir == 1 ? s.y : s.z);
  float across = dir == 0 ? std::max(s.y, s.z) : (dir == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
  r = std::fabs(radius) * across;
  cyl = std::max(0.0f, std::fabs(height) * along - 2.0f * r);
}
}  // namespace
std::unique_ptr<detail::ColliderShape> CapsuleCollider::MakeShape(const Vector3& scale, bool) {
  float r, cyl;
  CapsuleDims(direction_, radius_, height_, scale, r, cyl);
  if (direction_ == 0) return Wrap(std::make_unique<btCapsuleShapeX>(r, cyl));
  if (direction_ == 2) return Wrap(std::make_unique<btCapsuleShapeZ>(r, cyl));
  return Wrap(std::make_unique<btCapsuleShape>(r, cyl));
}
float CapsuleCollider::Volume(const Vector3& scale) const {
  float r, cyl;
  CapsuleDims(direction_, radius_, height_, scale, r, cyl);
  // Cylinder plus the two caps, which together make one full sphere, with the common factor taken
  // out.
  return Mathf::PI * r * r * (cyl + 4.0f / 3.0f * r);
}

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(std::shared_ptr<const PhysicsMesh> mesh) {
  mesh_ = std::move(mesh);
  ShapeChanged();
}
void MeshCollider::SetConvex(bool on) {
  convex_ = on;
  // Convexity decides whether the owning body may be dynamic: rebuild the owner.
  ShapeChanged();
}

std::unique_ptr<detail::ColliderShape> MeshCollider::MakeShape(const Vector3& scale, bool forDynamic) {
  if (!mesh_ || mesh_->vertices.empty()) return Wrap(std::make_unique<btEmptyShape>());
  if (!convex_ && forDynamic)
    Log::Warning("[Physics] " + GetObject().Name() + ": a concave mesh on a moving body collides as its convex hull");
  if (convex_ || forDynamic) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update for each point; recalcLocalAabb does it once after
    // the loop.
    for (const Vector3& v : mesh_->vertices) hull->addPoint(detail::ToBt(Vector3::Scale(v, scale)), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    return Wrap(std::move(hull));
  }
  // Keep only whole triangles whose indices are in range.
  auto out = std::make_unique<detail::ColliderShape>();
  size_t nv = mesh_->vertices.size();
  // The bound drops an incomplete last triangle: 7 indices yield two triangles and the seventh is
  // ignored.
  for (size_t i = 0; i + 2 < mesh_->triangles.size(); i += 3) {
    uint32_t a = mesh_->triangles[i], b = mesh_->triangles[i + 1], c = mesh_->triangles[i + 2];
    if (a >= nv || b >= nv || c >= nv) continue;
    out->indices.insert(out->indices.end(), {int(a), int(b), int(c)});
  }
  if (out->indices.empty()) return Wrap(std::make_unique<btEmptyShape>());
  // All vertices are copied, even unused ones, so the indices stay valid. The scale is baked into
  // the copies.
  for (const Vector3& v : mesh_->vertices) {
    Vector3 s = Vector3::Scale(v, scale);
    out->vertices.insert(out->vertices.end(), {s.x, s.y, s.z});
  }
  // Bullet keeps pointers into these two vectors, so they must not grow from here on and must live
  // as long as the shape. That is why ColliderShape owns them together.
  out->triangles = std::make_unique<btTriangleIndexVertexArray>(int(out->indices.size() / 3), out->indices.data(),
                                                                int(3 * sizeof(int)), int(nv), out->vertices.data(),
                                                                int(3 * sizeof(float)));
  out->shape = std::make_unique<btBvhTriangleMeshShape>(out->triangles.get(), true);
  return out;
}

namespace {

/// Appends the vertex's merged index: equal positions (exactly) share one index.
uint32_t MergedIndex(const Vector3& p, std::vector<Vector3>& vertices) {
  // The scan is linear, so building a surface takes time that grows with the square of its
  // distinct positions.
  for (size_t i = 0; i < vertices.size(); ++i)
    if (vertices[i].x == p.x && vertices[i].y == p.y && vertices[i].z == p.z) return static_cast<uint32_t>(i);
  vertices.push_back(p);
  return static_cast<uint32_t>(vertices.size() - 1);
}

}  // namespace

void ReadMeshSurface(const PhysicsMesh& mesh, std::vector<Vector3>& vertices, std::vector<uint32_t>& triangles) {
  vertices.clear();
  triangles.clear();
  const size_t nv = mesh.vertices.size();
  for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    uint32_t a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
    if (a >= nv || b >= nv || c >= nv) continue;
    // Corners are added in their original order, which keeps the winding. Two triangles of a quad
    // stored with six separate vertices come out with four, and vertices that no triangle uses are
    // left out.
    for (uint32_t k : {a, b, c}) triangles.push_back(MergedIndex(mesh.vertices[k], vertices));
  }
}

void MeshCollider::ReadSurface(std::vector<Vector3>& vertices, std::vector<uint32_t>& triangles) const {
  vertices.clear();
  triangles.clear();
  if (!mesh_ || mesh_->vertices.empty()) return;
  const size_t nv = mesh_->vertices.size();
  if (!convex_) return ReadMeshSurface(*mesh_, vertices, triangles);
  std::vector<float> coords;
  coords.reserve(nv * 3);
  for (const Vector3& v : mesh_->vertices) coords.insert(coords.end(), {v.x, v.y, v.z});
  btConvexHullComputer hull;
  // A closed hull needs at least four faces. Flat or otherwise degenerate input ends here with
  // both outputs empty.
  if (hull.compute(coords.data(), int(3 * sizeof(float)), int(nv), 0.0f, 0.0f) < 0 || hull.faces.size() < 4) return;
  // The hull's own vertex positions are recomputed from a shifted frame; map each back to the
  // input point nearest to it, so the surface uses the mesh's exact positions.
  std::vector<Vector3> hullPoints(size_t(hull.vertices.size()));
  for (int i = 0; i < hull.vertices.size(); ++i) {
    Vector3 h = detail::FromBt(hull.vertices[i]);
    const Vector3* best = &mesh_->vertices[0];
    for (const Vector3& v : mesh_->vertices)
      if ((v - h).SqrMagnitude() < (*best - h).SqrMagnitude()) best = &v;
    hullPoints[size_t(i)] = *best;
  }
  for (int f = 0; f < hull.faces.size(); ++f) {
    std::vector<int> ring;
    const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
    const btConvexHullComputer::Edge* e = first;
    do {
      ring.push_back(e->getSourceVertex());
      // The size check ends the walk even if the edges never lead back to the first one.
      e = e->getNextEdgeOfFace();
    } while (e != first && ring.size() <= size_t(hull.vertices.size()));
    // Splits the face into a fan around its first corner: five corners give (0, 1, 2), (0, 2, 3)
    // and (0, 3, 4).
    for (size_t k = 1; k + 1 < ring.size(); ++k) {
      // Two hull points can map to the same input point, which leaves a triangle without area; the
      // check below skips it.
      Vector3 a = hullPoints[size_t(ring[0])], b = hullPoints[size_t(ring[k])], c = hullPoints[size_t(ring[k + 1])];
      // The hull walks each face counter-clockwise seen from outside: the fan keeps that.
      if (Vector3::Cross(b - a, c - a).SqrMagnitude() == 0.0f) continue;
      for (const Vector3& p : {a, b, c}) triangles.push_back(MergedIndex(p, vertices));
    }
  }
}

// This is the volume of the axis-aligned box around the scaled vertices, not of the mesh itself. A
// corner tetrahedron of a unit cube counts as 1 rather than 1/6, and a flat mesh lying in an axis
// plane counts as 0.
float MeshCollider::Volume(const Vector3& scale) const {
  if (!mesh_ || mesh_->vertices.empty()) return 0.0f;
  // The box starts at the first vertex with no size, so the origin is not included unless the mesh
  // reaches it.
  Bounds b(Vector3::Scale(mesh_->vertices[0], scale), Vector3::zero());
  for (const Vector3& v : mesh_->vertices) b.Encapsulate(Vector3::Scale(v, scale));
  Vector3 s = b.size();
  return s.x * s.y * s.z;
}

}  // namespace engine
