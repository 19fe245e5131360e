#pragma once
// A flat plate (pane, thin wall, board) that shatters into convex Voronoi cells: about half the
// sites anywhere on the face, the rest close around the impact. Each cell becomes a prism shard
// with its own mesh, convex collider, rigid body and replicated body; the shards of one shatter
// share one scope (named after the plate + "shards") carrying the record's net id. Each shard's
// collision sounds ring higher the lighter it is.
//
// Every peer cuts the cells from the record alone: the engine's shared generator is seeded with
// the record's seed (its state saved and put back afterwards), the contact comes from the
// quantised position, and the site count depends only on the plate and on whether a networked
// game runs. So host and clients name, number and weigh the shards alike. Shard identities take
// scene id L + 1 for cell L: id 0 means "no object" on the wire and would never match.
// Only the host pushes the shards; clients get a zero impulse and follow the host's frames.
#include <string>
#include <vector>

#include "destruction/ShatterBase.h"
#include "destruction/ShatterPlane.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class Material;
class PhysicsMaterial;
class Object;
}  // namespace engine
namespace Multiplayer {
class NetScope;
}

class VoronoiShatter : public ShatterBase {
 public:
  // --- settings ---
  /// Template instantiated for each shard; empty makes a bare object on `shardLayer`.
  std::string shardTemplate;
  std::shared_ptr<engine::PhysicsMaterial> physicsMaterial;
  ShatterAxis thicknessLocalAxis = ShatterAxis::X;
  /// Shard mass per square metre of face; 0: derived once from totalMass at the first shatter.
  float densityPerSqMeter = 0;
  float totalMass = 100;
  int shardLayer = 10;
  /// Added to the box size before it is used as the plate.
  engine::Vector3 adjustColliderSize;
  float minExplodeImpulse = 0;
  float maxExplodeImpulse = engine::kInfinity;
  float perShardImpulseFraction = 0.25f;
  /// A shard's push is at most this times its mass.
  float maxShardVelocity = engine::kInfinity;
  /// Pulls each cell's corners in; 0 or less leaves the cells as cut.
  float cellInset = 0;

  // --- state ---
  std::vector<engine::Ref<engine::Object>> cells;
  float scale = 1;
  std::shared_ptr<engine::Material> material;
  engine::Ref<Multiplayer::NetScope> shardParent;
  /// The object holding the current shatter's shards (the scope's object when there is one).
  engine::Ref<engine::Object> shardHolder;

  void OnActivated() override;
  /// The base's reset, then the shards and their scope are destroyed (returning its id).
  void ResetState(int checkpoint) override;

  ShatterPlane Plane() const { return {thicknessLocalAxis, scale}; }

 protected:
  void Shatter(const engine::Vector3& contactPoint, const engine::Vector3& impulse, float impactMagnitude, uint32_t seed,
               uint32_t netId) override;

 private:
  void DestroyShards();
};
