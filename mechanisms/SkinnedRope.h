#pragma once
// SkinnedRope: the simpler, older rope. A chain of jointed capsule bodies like Rope, drawn by the
// skinned-mesh renderer, which bends one fixed tube mesh with the bones. Built once when
// activated and then left to the physics engine and the renderer: no network state, no reset, no
// per-frame work. Its length is the distance between `start` and `end` (times
// `lengthMultiplier`); the chain lies along the local Z axis and the rope's object (bone 0,
// carrying the others) is placed at the world point (0, 1, 0).
#include <memory>
#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class SkinnedRope : public engine::Component {
 public:
  static constexpr const char* kBoneTag = "Target";
  static constexpr int kBoneLayer = 10;

  engine::Ref<engine::Object> start, end;
  /// Not consulted.
  bool fixStart = false, fixEnd = false;
  int meshSegments = 20;
  int rigidSegments = 10;
  float segmentMass = 20.0f;
  int segmentsAround = 6;
  float radius = 0.1f;
  float lengthMultiplier = 1.0f;
  std::shared_ptr<engine::PhysicsMaterial> ropeMaterial;

  /// What the building made: the mesh and the bones (bone 0 is the rope's own object).
  std::shared_ptr<engine::Mesh> mesh;
  std::vector<engine::Ref<engine::Object>> bones;

  engine::Ref<engine::Object> Start() const { return start; }
  void SetStart(engine::Ref<engine::Object> o) { start = o; }
  engine::Ref<engine::Object> End() const { return end; }
  void SetEnd(engine::Ref<engine::Object> o) { end = o; }
  int MeshSegments() const { return meshSegments; }
  void SetMeshSegments(int v) { meshSegments = v > 0 ? v : 1; }
  int RigidSegments() const { return rigidSegments; }
  void SetRigidSegments(int v) { rigidSegments = v > 0 ? v : 1; }
  float SegmentMass() const { return segmentMass; }
  void SetSegmentMass(float v) { segmentMass = v; }
  int SegmentsAround() const { return segmentsAround; }
  void SetSegmentsAround(int v) { segmentsAround = v > 2 ? v : 3; }
  float Radius() const { return radius; }
  void SetRadius(float v) { radius = v; }
  float LengthMultiplier() const { return lengthMultiplier; }
  void SetLengthMultiplier(float v) { lengthMultiplier = v; }

  void OnActivated() override;

  /// The bone weights of ring k of `rings` sections over `boneCount` bones, heaviest first.
  static engine::BoneWeight RingWeights(int k, int rings, int boneCount);

 private:
  bool built_ = false;
};
