#pragma once
// Colliders: the shapes of an object for contacts, zones and queries. A collider belongs to the
// nearest RigidBody on its object or above it (all colliders of one body form one compound);
// without one it is static. A trigger collider reports zones (OnZoneEnter/Stay/Exit) and never
// pushes. Shapes take the object's world scale when they are built; changing a setting rebuilds.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

namespace engine {

namespace detail {
struct PhysObject;
struct WorldImpl;
struct ColliderShape;
}

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool on);

  /// The material shared with other colliders (nullptr: the default material).
  const std::shared_ptr<PhysicsMaterial>& SharedMaterial() const { return sharedMaterial_; }
  void SetSharedMaterial(std::shared_ptr<PhysicsMaterial> m);
  /// This collider's own copy of its material, made from the shared one on first use; changes to
  /// it touch no other collider.
  PhysicsMaterial& Material();
  /// The material in effect (own copy, shared, or the default).
  const PhysicsMaterial& EffectiveMaterial() const;
  /// Call after changing a material obtained through Material() or SharedMaterial().
  void MaterialChanged();

  /// World-space box around the shape (empty when not in the simulation).
  Bounds WorldBounds() const;
  /// The body this collider moves with, or nullptr when static.
  RigidBody* AttachedRigidBody() const;
  /// Ray against this collider alone.
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit) const;

  uint64_t ColliderId() const { return id_; }

  // Hooks.
  void OnActivated() override;
  void OnDeactivated() override;

  /// Local centre of the shape in the object's frame.
  Vector3 Center() const { return center_; }
  void SetCenter(const Vector3& c);
  /// Local rotation of the shape (the capsule's axis choice).
  virtual Quaternion ShapeRotation() const { return Quaternion::identity(); }
  /// Volume for the default mass distribution of a compound.
  virtual float Volume(const Vector3& scale) const = 0;
  /// Whether the shape may be used by a moving (dynamic) body.
  virtual bool SupportsDynamic() const { return true; }

 protected:
  /// A setting changed: the shape is rebuilt before the next step.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend struct detail::WorldImpl;
  /// Builds the simulation's shape for the given world scale (centre not applied); the world
  /// calls it when the collider joins or its settings changed.
  virtual std::unique_ptr<detail::ColliderShape> MakeShape(const Vector3& scale, bool forDynamic) = 0;
  uint64_t id_;
  Vector3 center_;
  bool isTrigger_ = false;
  std::shared_ptr<PhysicsMaterial> sharedMaterial_;
  std::unique_ptr<PhysicsMaterial> ownMaterial_;
  // Kept by the world while the collider takes part in the simulation.
  detail::PhysObject* physObject_ = nullptr;
  int childIndex_ = -1;
  // Set from the moment the collider leaves the simulation until it joins again. A collider that
  // is switched off with its object still active (the object being destroyed, or the collider
  // destroyed on its own) still reads as active and enabled then, and its body must not gather
  // it back while it rebuilds its shape without it.
  bool leaving_ = false;
  std::unique_ptr<detail::ColliderShape> shape_;
};

class BoxCollider : public Collider {
 public:
  Vector3 Size() const { return size_; }
  void SetSize(const Vector3& s);

  float Volume(const Vector3& scale) const override;

 private:
  std::unique_ptr<detail::ColliderShape> MakeShape(const Vector3& scale, bool forDynamic) override;
  Vector3 size_ = Vector3::one();
};

class SphereCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float r);

  float Volume(const Vector3& scale) const override;

 private:
  std::unique_ptr<detail::ColliderShape> MakeShape(const Vector3& scale, bool forDynamic) override;
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float r);
  /// Total length including both caps.
  float Height() const { return height_; }
  void SetHeight(float h);
  /// Axis of the capsule: 0 = X, 1 = Y, 2 = Z.
  int Direction() const { return direction_; }
  void SetDirection(int axis);

  float Volume(const Vector3& scale) const override;

 private:
  std::unique_ptr<detail::ColliderShape> MakeShape(const Vector3& scale, bool forDynamic) override;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

/// Triangles for a mesh collider: vertex positions and three indices per triangle.
struct PhysicsMesh {
  std::vector<Vector3> vertices;
  std::vector<uint32_t> triangles;
};

/// The mesh's whole triangles whose indices are in range, with vertices at exactly equal
/// positions merged into one (numbered in order of first use; unused vertices dropped).
void ReadMeshSurface(const PhysicsMesh& mesh, std::vector<Vector3>& vertices, std::vector<uint32_t>& triangles);

class MeshCollider : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;

  const std::shared_ptr<const PhysicsMesh>& Mesh() const { return mesh_; }
  /// Swaps the mesh; the shape is rebuilt before the next step.
  void SetMesh(std::shared_ptr<const PhysicsMesh> mesh);
  /// Convex: the hull of the vertices, usable by any body. Concave: the triangles themselves,
  /// for static and kinematic bodies only (a dynamic body falls back to the hull, with a warning).
  bool Convex() const { return convex_; }
  void SetConvex(bool on);

  float Volume(const Vector3& scale) const override;
  bool SupportsDynamic() const override { return convex_; }

  /// The surface the collider collides with, in the object's local space (unscaled), for code
  /// that works on faces (floating hulls, surface scans). Concave: the mesh's whole triangles
  /// whose indices are in range. Convex: the triangles of the hull of the vertices, wound
  /// counter-clockwise seen from outside (so cross(b - a, c - a) points out). In both, vertices
  /// at exactly equal positions are merged into one, numbered in order of first use; unused
  /// vertices are dropped. No mesh, or a hull of fewer than four points not all in one plane:
  /// both lists empty. Callable at any time; it does not need the simulation.
  void ReadSurface(std::vector<Vector3>& vertices, std::vector<uint32_t>& triangles) const;

 private:
  std::unique_ptr<detail::ColliderShape> MakeShape(const Vector3& scale, bool forDynamic) override;
  std::shared_ptr<const PhysicsMesh> mesh_;
  bool convex_ = false;
};

}  // namespace engine
