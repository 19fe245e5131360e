#pragma once
// The impact layer of a plate that cracks: a mesh of its own ("impactlayer") in which the face
// is cut into 100 Voronoi cells, each a separate prism as thick as the plate, with walls only
// along the plate's outer border. Neighbouring cells share no vertex, so moving the vertices
// near a hit along the impact opens the cell borders into visible cracks. The shatter base
// calls Deform with every crack; a level reset restores the flat layer exactly. Purely visual
// and not replicated: each peer cuts its own cells (or uses the ones stored with the level).
//
// Needs a box collider (the plate) and a mesh filter on its object. Main thread only.
#include <memory>
#include <vector>

#include "core/IReset.h"
#include "destruction/ShatterPlane.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class BoxCollider;
class Mesh;
}  // namespace engine

class VoronoiTriangulate : public engine::Component, public IReset {
 public:
  static constexpr int kSites = 100;
  /// An outline point this close to a side of the face gets a wall.
  static constexpr float kBorderDistance = 0.01f;

  ShatterAxis thicknessLocalAxis = ShatterAxis::X;
  /// The layer in the object's local space; stored with the level or generated when empty.
  std::vector<engine::Vector3> vertices;
  /// `vertices` as built; a reset copies it back.
  std::vector<engine::Vector3> vertexBackup;
  std::vector<int> triangles;
  /// Largest dent per unit of impact (local units).
  float depth = 0.05f;
  engine::Ref<engine::BoxCollider> collider;
  /// The object's world scale along its local x axis, read at activation.
  float scale = 1;
  std::shared_ptr<engine::Mesh> mesh;
  /// Set while developing a level: cut new cells at the next frame.
  bool regenerate = false;

  void OnActivated() override;
  /// Generates the cells when none are stored, builds the mesh and hands it to the mesh filter.
  void OnFirstFrame() override;
  void FrameTick() override;
  /// Dents the layer at the world point by the world vector `impact` (a crack's impulse over
  /// the plate's break threshold): every vertex x within one local unit of the point moves by
  /// the local -impact times depth x clamp(1 - |x - p|^2, 0, 1). Dents add up.
  void Deform(const engine::Vector3& worldPos, const engine::Vector3& impact);
  /// Back to the layer as built.
  void ResetState(int checkpoint) override;
  /// Cuts new cells from the shared random generator (not seeded: each peer its own pattern).
  void Generate();

 private:
  void BuildMesh();
  void UpdateMesh();
};
