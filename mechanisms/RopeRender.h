#pragma once
// RopeRender: the base of everything drawn as a round tube along a centre line. A subclass
// describes the line through GetPoint (0 = start, 1 = far end, in the object's local space); this
// class owns a mesh of rings of `segmentsAround` vertices laid along that line and rebuilds the
// vertex positions once per rendered frame, after every component's frame work, but only when the
// line changed and the tube is on screen (or a rebuild was forced). The farther the nearest local
// figure, the fewer rings carry the line; the spare rings collapse onto the last one, so a change
// of detail never reallocates the arrays.
//
// Layout with A = segmentsAround, S = meshSegments: ring k (0 .. S + 2) holds vertices k*A ..
// k*A + A - 1; rings 0 .. S run along the tube, ring S + 1 is the start cap and S + 2 the end cap
// (they repeat the end rings' positions so that they get their own normals). The triangle list
// (6 x A x (S + 1) - 12 indices) is fixed at activation.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/render/Renderer.h"

namespace engine {
class Mesh;
class MeshFilter;
}  // namespace engine

class RopeRender : public engine::Component {
 public:
  int meshSegments = 20;
  int segmentsAround = 6;
  float radius = 0.1f;
  std::vector<engine::Vector2> rotatedRadius;
  std::shared_ptr<engine::Mesh> mesh;
  engine::Ref<engine::MeshFilter> filter;
  std::vector<engine::Vector3> meshVerts;
  std::vector<int> triangles;
  bool forceUpdate = false;
  bool visible = false;
  bool isDirty = false;

  /// World positions of the device's own figures, for the level of detail. Empty answer: no
  /// local player (coarsest detail). Filled from the local players unless a test replaces it.
  static std::function<std::vector<engine::Vector3>()> localFigurePositions;

  int MeshSegments() const { return meshSegments; }
  /// At least one section and a triangle of vertices around: a level's bad value draws a thin
  /// tube instead of reading past the rings.
  void SetMeshSegments(int v) { meshSegments = v < 1 ? 1 : v; }
  int SegmentsAround() const { return segmentsAround; }
  void SetSegmentsAround(int v) { segmentsAround = v < 3 ? 3 : v; }
  float Radius() const { return radius; }
  void SetRadius(float v) { radius = v; }

  /// Builds the topology, the mesh ("rope " + the object's name) and the ring offsets, and asks
  /// for the first rebuild.
  void OnActivated() override;
  /// 1 (full detail) .. 5 from the squared distance of the nearest local figure to the middle.
  virtual float GetLod();
  /// The rebuild (see the file comment).
  void AfterFrameTick() override;
  /// The centre point and two axes across the tube at `dist` in 0..1; the base gives zeros.
  virtual void GetPoint(float dist, engine::Vector3& pos, engine::Vector3& normal, engine::Vector3& binormal);
  /// Sets isDirty when the line may have moved; the base never does.
  virtual void CheckDirty() {}
  /// Refreshes what GetPoint reads, right before a rebuild.
  virtual void ReadData() {}

  void ForceUpdate() { forceUpdate = true; }
  /// Writes one ring at line parameter t from vertex `index` on and advances `index`.
  void UpdateRing(float t, int& index);

  void OnRendererVisible() override { visible = true; }
  void OnRendererHidden() override { visible = false; }

  /// Rings the rebuild spreads over the line at this level of detail (4 .. 20 with the defaults).
  int RingCount(float lod) const;
};
