#pragma once
// The physics world of the running Engine: one Bullet world, plugged into the frame loop as an
// EngineSystem. PhysicsWorld::Get() makes it on first use, on a hidden object named
// "PhysicsWorld" that survives scene loads; rigid bodies, colliders and joints call it when
// they are activated. It goes away with the Engine.
//
// Each physics step: Integrate() reads transforms that code set directly, applies kinematic
// moves, steps Bullet once by the fixed step and writes the poses back; AfterIntegrate() breaks
// overloaded joints and sends the contact and zone hooks (Enter once, Stay every step, Exit
// once, also when a collider is disabled or destroyed). With automatic simulation off nothing
// moves and no contact hooks run; Simulate(dt) steps by hand, and queries still see transforms
// set directly.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/EngineSystem.h"

namespace engine {

namespace detail {
struct WorldImpl;
}

class PhysicsWorld : public Component, public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  /// The world of the current Engine, made when missing.
  static PhysicsWorld& Get();
  /// The world when one exists, else nullptr (never makes one).
  static PhysicsWorld* Find();

  Vector3 Gravity() const { return gravity_; }
  void SetGravity(const Vector3& g);
  bool AutoSimulation() const { return autoSimulation_; }
  void SetAutoSimulation(bool on) { autoSimulation_ = on; }
  /// One step of dt seconds by hand (also with automatic simulation off), contacts included.
  void Simulate(float dt);
  /// Makes Bullet see transforms set directly since the last step (queries do this themselves
  /// while automatic syncing is on).
  void SyncTransforms();
  /// Whether queries first pick up transforms set directly since the last step. Off, a query sees
  /// the poses of the last step (or of the last SyncTransforms), which saves the sync per query;
  /// the level runner turns it off. On by default.
  bool AutoSyncTransforms() const { return autoSyncTransforms_; }
  void SetAutoSyncTransforms(bool on) { autoSyncTransforms_ = on; }

  /// How many records (bodies, static and trigger colliders) the last step carried state in for:
  /// the awake, the kinematic, the moved by MovePosition and those whose transform was set from
  /// outside. An asleep body left alone is not among them.
  int LastStepVisits() const;

  // --- layers ---
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  /// The mask of layers each layer collides with, as a level's data stores it.
  std::array<uint32_t, 32> LayerMasks() const { return layerMasks_; }
  void SetLayerMasks(const std::array<uint32_t, 32>& masks);
  /// Layers that collide with `layer`.
  uint32_t LayerCollisionMask(int layer) const;

  // --- collider pairs ---
  void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

  // --- queries (layerMask: bit per object layer) ---
  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
               uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
  /// Every hit along the ray, nearest first.
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                                     uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
  /// A sphere of `radius` swept from `origin`; a collider already overlapping the start is not
  /// reported.
  bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                  float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                  QueryTriggers triggers = QueryTriggers::Collide);
  /// Colliders overlapping the shape, written into `out` (at most its size, in the world's
  /// order); returns how many were written.
  int OverlapSphere(const Vector3& center, float radius, std::span<Collider*> out, uint32_t layerMask = kAllLayers,
                    QueryTriggers triggers = QueryTriggers::Collide);
  int OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                 std::span<Collider*> out, uint32_t layerMask = kAllLayers,
                 QueryTriggers triggers = QueryTriggers::Collide);
  /// A capsule between the centres of its two end spheres.
  int OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius, std::span<Collider*> out,
                     uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);

  // EngineSystem.
  void Integrate(float dt) override;
  void AfterIntegrate() override;
  void OnObjectDestroyed(Object& o) override;
  void OnComponentDeactivated(Component& c) override;

  // Component.
  void OnDestroyed() override;

  /// Bullet-side state, for the physics layer's own classes only.
  detail::WorldImpl& Impl() { return *impl_; }

 private:
  Vector3 gravity_{0.0f, -9.81f, 0.0f};
  bool autoSyncTransforms_ = true;
  bool autoSimulation_ = true;
  bool simulatedThisStep_ = false;
  std::array<uint32_t, 32> layerMasks_;
  std::unique_ptr<detail::WorldImpl> impl_;
};

}  // namespace engine
