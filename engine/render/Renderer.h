#pragma once
// Components that draw: the Renderer base (materials, shared or per-renderer copies, shadow
// switches, visibility), MeshFilter + MeshRenderer for a mesh at the object's pose, and
// SkinnedMeshRenderer for a mesh deformed by bones (skinned on the CPU, so the current pose can
// also be baked into a mesh).
#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera;

class Renderer : public Component {
 public:
  /// The first material, shared with whoever else uses it.
  std::shared_ptr<Material> SharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
  void SetSharedMaterial(std::shared_ptr<Material> m);
  const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> m);
  /// This renderer's own copy of its first material, made on first use ("<name> (Instance)");
  /// later changes to it touch no other renderer.
  std::shared_ptr<Material> GetMaterial();
  void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
  /// Own copies of every material.
  std::vector<std::shared_ptr<Material>> GetMaterials();

  bool CastShadows() const { return castShadows_; }
  void SetCastShadows(bool on) { castShadows_ = on; }
  bool ReceiveShadows() const { return receiveShadows_; }
  void SetReceiveShadows(bool on) { receiveShadows_ = on; }
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int o) { sortingOrder_ = o; }

  /// Seen by some camera in the last rendered frame.
  bool IsVisible() const { return visible_; }
  /// World-space bounds used for culling.
  virtual Bounds WorldBounds() const = 0;
  /// The mesh to draw for this camera and its model matrix; nullptr draws nothing.
  virtual const Mesh* PrepareDraw(const Camera& camera, Matrix4x4& model) = 0;
  /// A texture drawn in place of the material's "_MainTex" (sprites), or nullptr.
  virtual Texture* MainTextureOverride() const { return nullptr; }
  /// A user-interface batch (a canvas's): the only kind a camera set to UiOnly draws.
  virtual bool IsUiBatch() const { return false; }

  void OnDeactivated() override;

 private:
  friend class RenderSystem;
  void SetVisible(bool v);
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> owned_;
  bool castShadows_ = true;
  bool receiveShadows_ = true;
  int sortingOrder_ = 0;
  bool visible_ = false;
  bool seenThisFrame_ = false;
};

/// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
 public:
  const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); owned_ = false; }
  /// A private copy of the mesh, made on first use.
  std::shared_ptr<Mesh> GetMesh();
  void SetMesh(std::shared_ptr<Mesh> m) { SetSharedMesh(std::move(m)); }

 private:
  std::shared_ptr<Mesh> mesh_;
  bool owned_ = false;
};

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m);

class MeshRenderer : public Renderer {
 public:
  Bounds WorldBounds() const override;
  const Mesh* PrepareDraw(const Camera& camera, Matrix4x4& model) override;
};

class SkinnedMeshRenderer : public Renderer {
 public:
  const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
  /// One object per bind pose; bone i moves the vertices weighted to index i.
  const std::vector<Ref<Object>>& Bones() const { return bones_; }
  void SetBones(std::vector<Ref<Object>> b) { bones_ = std::move(b); }
  Object* RootBone() const { return rootBone_.Get(); }
  void SetRootBone(Object* o) { rootBone_ = o; }

  /// Blend-shape weight of shape `shape` of the shared mesh, 0 (none) to 100 (the whole offset);
  /// values outside are clamped, indices outside the mesh's shapes ignored (reads give 0).
  float GetBlendShapeWeight(int shape) const;
  void SetBlendShapeWeight(int shape, float weight);

  /// The mesh in its current pose, in this renderer's local space, into `out` (vertices, normals,
  /// tangents and the other arrays copied; no bone weights).
  void BakeMesh(Mesh& out) const;

  Bounds WorldBounds() const override;
  const Mesh* PrepareDraw(const Camera& camera, Matrix4x4& model) override;

 private:
  /// Skinned vertices and normals in world space.
  void Skin(std::vector<Vector3>& verts, std::vector<Vector3>& normals) const;
  std::shared_ptr<Mesh> mesh_;
  std::vector<Ref<Object>> bones_;
  std::vector<float> blendWeights_;
  Ref<Object> rootBone_;
  Mesh posed_{"Skinned"};
  long long posedFrame_ = -1;
};

}  // namespace engine
