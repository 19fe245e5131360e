/*
 * Breaks a plate into shard objects and takes them away again. Shatter places sites around the
 * impact from the given seed, cuts the face into cells, builds a rigid body for each usable cell
 * under a holder object, then pushes the shards in a second pass. With a nonzero net id the holder
 * also carries a network scope that the shards register with. Shard list, holder and scope are
 * kept until ResetState clears them through DestroyShards.
 */
#include "destruction/VoronoiShatter.h"

#include <algorithm>

#include "audio/CollisionAudioSensor.h"
#include "character/SafeForces.h"
#include "destruction/ShardLayout.h"
#include "destruction/VoronoiCells.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "multiplayer/NetBody.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetScope.h"

void VoronoiShatter::OnActivated() {
  ShatterBase::OnActivated();
  if (engine::Renderer* r = renderer.Get()) material = r->SharedMaterial();
  collider.Reset(GetObject().GetComponent<engine::BoxCollider>());
  scale = GetTransform().LossyScale().x;
}

void VoronoiShatter::Shatter(const engine::Vector3& contactPoint, const engine::Vector3& impulse,
                             float impactMagnitude, uint32_t seed, uint32_t netId) {
  ShatterBase::Shatter(contactPoint, impulse, impactMagnitude, seed, netId);
  engine::Engine& eng = engine::Engine::Instance();
  engine::Object& plate = GetObject();

  // The shards' holder. Without an id (a client given an unusable one) the shards are local
  // only: a scope without an id would never match the host's frames.
  engine::Object& scopeObject = eng.CreateObject(plate.Name() + "shards", &plate);
  shardHolder.Reset(&scopeObject);
  Multiplayer::NetScope* scope = nullptr;
  if (netId != 0) {
    scope = &scopeObject.AddComponent<Multiplayer::NetScope>();
    shardParent.Reset(scope);
    scope->AssignNetId(netId);
    scope->suppressThrottling = 3;
  }

  const auto* box = dynamic_cast<const engine::BoxCollider*>(collider.Get());
  const engine::Vector3 centre = box ? box->Center() : engine::Vector3::zero();
  const engine::Vector3 size = (box ? box->Size() : engine::Vector3::one()) + adjustColliderSize;
  const ShatterPlane plane = Plane();
  // Measured from the box centre, since the cells are cut from a rectangle centred on zero; the
  // component across the thickness goes unused.
  const engine::Vector3 c3 = plane.To2D(GetTransform().InverseTransformPoint(contactPoint) - centre);
  const engine::Vector3 face = plane.To2D(size);
  const float sx = face.x, sy = face.y, t = face.z;
  // Derived only while it is 0, then kept: totalMass 12 on a 3 by 2 face gives 2.
  if (densityPerSqMeter == 0) densityPerSqMeter = totalMass / (sx * sy);

  const bool networked = Multiplayer::NetGame::isNetStarted;
  engine::Random& rng = engine::Random::Shared();
  // The shared generator is borrowed: seeded so that equal inputs give equal sites, then put back
  // before the early return so its other users keep their sequence.
  const engine::Random::State saved = rng.GetState();
  rng.InitState(seed);
  std::vector<float> xs, ys;
  const bool placed =
      ShardLayout::PlaceSites(rng, sx, sy, {c3.x, c3.y}, ShardLayout::SiteCount(sx, sy, networked), xs, ys);
  rng.SetState(saved);
  if (!placed) {
    engine::Log::Warning("No shard site fits the plate around the impact", plate.Name());
    return;
  }

  const auto lists = VoronoiCells::GatherPoints(xs, ys, sx, sy);
  const float length = impulse.Magnitude();
  // A near-zero impulse leaves d zero, so the shards get no push even though m is still raised to
  // the minimum.
  const engine::Vector3 d = length > 1e-5f ? impulse / length : engine::Vector3::zero();
  // The inner max keeps the upper bound from falling below the lower, as std::clamp requires: with
  // a minimum of 5 and a maximum of 2, m is 5.
  const float m = std::clamp(length, minExplodeImpulse, std::max(minExplodeImpulse, maxExplodeImpulse));

  for (size_t L = 0; L < lists.size(); ++L) {
    if (lists[L].size() < 3) continue;
    engine::Vector2 g;
    std::vector<engine::Vector2> outline = VoronoiCells::Outline(lists[L], true, &g);
    ShardLayout::Inset(outline, cellInset);
    const ShardLayout::Prism prism = ShardLayout::BuildPrism(outline, t, plane);
    const std::string name = "cell" + std::to_string(L);
    auto mesh = engine::Mesh::Make(name);
    mesh->SetVertices(prism.vertices);
    mesh->SetTriangles(prism.triangles);
    mesh->RecalculateNormals();
    const float area = ShardLayout::Area(outline);

    engine::Object* shard = shardTemplate.empty() ? nullptr : engine::SceneFile::Instantiate(shardTemplate, nullptr);
    if (!shard) {
      if (!shardTemplate.empty()) engine::Log::Error("No shard template " + shardTemplate, plate.Name());
      shard = &eng.CreateObject(name);
      shard->SetLayer(shardLayer);
    }
    shard->SetActive(false);
    shard->SetName(name);
    auto* filter = shard->GetComponent<engine::MeshFilter>();
    if (!filter) filter = &shard->AddComponent<engine::MeshFilter>();
    filter->SetSharedMesh(mesh);
    if (!shard->GetComponent<engine::MeshRenderer>()) shard->AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
    auto* mc = shard->GetComponent<engine::MeshCollider>();
    if (!mc) mc = &shard->AddComponent<engine::MeshCollider>();
    auto& body = shard->AddComponent<engine::RigidBody>();
    const float mass = ShardLayout::ShardMass(densityPerSqMeter, area, networked);
    body.SetMass(mass);
    mc->SetConvex(true);
    auto physics = std::make_shared<engine::PhysicsMesh>();
    physics->vertices = prism.vertices;
    physics->triangles.assign(prism.triangles.begin(), prism.triangles.end());
    mc->SetMesh(physics);
    mc->SetSharedMaterial(physicsMaterial);
    auto* sensor = shard->GetComponent<CollisionAudioSensor>();
    if (!sensor) sensor = &shard->AddComponent<CollisionAudioSensor>();
    sensor->pitch = ShardLayout::ShardPitch(mass);

    shard->SetParent(&scopeObject, false);
    // Outline points are offsets from g, so the shard's origin belongs at g: with axis X and scale
    // 2, (1, 0.5) becomes local (0, 0.5, 0.25) before the centre is added.
    shard->GetTransform().SetLocalPosition(plane.To3D({g.x, g.y, 0}) + centre);
    shard->SetActive(true);

    auto& id = shard->AddComponent<Multiplayer::NetIdentity>();
    // Numbered by cell, not by shards made, so a skipped cell leaves a gap: without cell 1, cells
    // 0 and 2 still get 1 and 3.
    id.sceneId = static_cast<uint32_t>(L + 1);
    shard->AddComponent<Multiplayer::NetBody>().Setup();
    if (scope) scope->AddIdentity(id);
    cells.emplace_back(shard);
  }

  // The shards' bodies join the simulation now, so the pushes below reach them this step.
  engine::PhysicsWorld::Get().SyncTransforms();
  for (auto& ref : cells) {
    engine::Object* shard = ref.Get();
    if (!shard) continue;
    auto* body = shard->GetComponent<engine::RigidBody>();
    // The cap bounds the speed the impulse can add, i / mass: for m 100, fraction 0.1, mass 0.5
    // and maxShardVelocity 4, the 10 is cut to 2.
    const float i = std::clamp(m * perShardImpulseFraction, 0.0f, std::max(0.0f, maxShardVelocity * body->Mass()));
    // Three quarters of the way from the shard's position to the contact, so the push can also
    // turn the shard.
    const engine::Vector3 at = (contactPoint * 3.0f + shard->GetTransform().Position()) / 4.0f;
    SafeForces::SafeAddForceAtPosition(*body, -d * i, at, engine::ForceMode::Impulse);
  }
  // Comes last, once the shards' identities have joined the scope.
  if (scope) scope->StartNetwork(false);
}

// Shards go before their holder, each leaving the scope while its identity still exists. The
// references are cleared at the end, so a repeated call finds nothing to destroy.
void VoronoiShatter::DestroyShards() {
  engine::Engine& eng = engine::Engine::Instance();
  Multiplayer::NetScope* scope = shardParent.Get();
  for (auto& ref : cells) {
    engine::Object* shard = ref.Get();
    if (!shard) continue;
    if (auto* id = shard->GetComponent<Multiplayer::NetIdentity>(); id && scope) scope->RemoveIdentity(*id);
    eng.DestroyImmediate(*shard);
  }
  cells.clear();
  if (engine::Object* holder = shardHolder.Get()) eng.DestroyImmediate(*holder);
  shardHolder.Reset(nullptr);
  shardParent.Reset(nullptr);
}

void VoronoiShatter::ResetState(int checkpoint) {
  ShatterBase::ResetState(checkpoint);
  DestroyShards();
}
