#pragma once
// A mesh built at run time: vertices, triangles (optionally in submeshes), normals, tangents, two
// UV sets, colours, bone weights (four per vertex) and bind poses, with bounds. Shared through
// std::shared_ptr by filters and renderers; each change bumps Version() so the device re-uploads.
// Triangles wind clockwise seen from the front (left-handed axes).
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/GpuResource.h"

namespace engine {

/// Four bone influences of one vertex (indices into the renderer's bone list).
struct BoneWeight {
  std::array<int, 4> boneIndex{0, 0, 0, 0};
  std::array<float, 4> weight{0, 0, 0, 0};
  bool operator==(const BoneWeight&) const = default;
};

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string_view name) : name_(name) {}
  ~Mesh();
  Mesh(const Mesh& o);
  Mesh& operator=(const Mesh&) = delete;

  static std::shared_ptr<Mesh> Make(std::string_view name = "Mesh") { return std::make_shared<Mesh>(name); }

  const std::string& Name() const { return name_; }
  void SetName(std::string_view n) { name_ = n; }

  /// Empties every array (keeping the name).
  void Clear();

  const std::vector<Vector3>& Vertices() const { return vertices_; }
  void SetVertices(std::span<const Vector3> v);
  size_t VertexCount() const { return vertices_.size(); }

  /// All triangles of every submesh, in order.
  std::vector<int> Triangles() const;
  /// Replaces everything with one submesh. Indices out of range throw
  /// "Mesh triangle index out of range"; a count not divisible by 3 throws "Mesh triangle count".
  void SetTriangles(std::span<const int> t);
  /// Triangles of one submesh; setting a submesh beyond the count adds empty ones up to it.
  const std::vector<int>& GetTriangles(int submesh) const;
  void SetTriangles(std::span<const int> t, int submesh);
  int SubMeshCount() const { return static_cast<int>(submeshes_.size()); }
  void SetSubMeshCount(int n);

  const std::vector<Vector3>& Normals() const { return normals_; }
  void SetNormals(std::span<const Vector3> n);
  const std::vector<Vector4>& Tangents() const { return tangents_; }
  void SetTangents(std::span<const Vector4> t);
  const std::vector<Vector2>& UV() const { return uv_; }
  void SetUV(std::span<const Vector2> uv);
  const std::vector<Vector2>& UV2() const { return uv2_; }
  void SetUV2(std::span<const Vector2> uv);
  const std::vector<Color>& Colors() const { return colors_; }
  void SetColors(std::span<const Color> c);
  /// Colours as bytes (kept as floats inside).
  void SetColors32(std::span<const Color32> c);
  std::vector<Color32> Colors32() const;
  const std::vector<BoneWeight>& BoneWeights() const { return boneWeights_; }
  void SetBoneWeights(std::span<const BoneWeight> w);
  const std::vector<Matrix4x4>& Bindposes() const { return bindposes_; }
  void SetBindposes(std::span<const Matrix4x4> b);

  const Bounds& GetBounds() const { return bounds_; }
  void SetBounds(const Bounds& b) { bounds_ = b; }
  void RecalculateBounds();
  /// Smooth normals: each vertex gets the area-weighted average of its triangles' normals.
  void RecalculateNormals();
  /// Tangents from the first UV set (w the handedness of the bitangent).
  void RecalculateTangents();

  /// Rewrites the vertices in place, keeping the array: the count must stay the same (a mesh
  /// changed every step, such as a cloth, must not grow). Throws "Mesh vertex count changed"
  /// otherwise. Bounds follow; normals are left to RecalculateNormals.
  void UpdateVertices(std::span<const Vector3> v);

  // --- blend shapes: per-vertex offsets a skinned renderer mixes in by weight (0..100) ---
  /// Adds a shape of one offset per vertex (normal offsets optional: empty, or one per vertex);
  /// returns its index. Throws "Blend shape size" when a count does not match the vertices.
  int AddBlendShape(std::string_view name, std::span<const Vector3> deltaVertices,
                    std::span<const Vector3> deltaNormals = {});
  int BlendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
  /// The shape's name, or "" for an index out of range.
  const std::string& GetBlendShapeName(int shape) const;
  /// The index of the shape with that name, or -1.
  int GetBlendShapeIndex(std::string_view name) const;
  /// Adds each shape's offsets times weight / 100 to `verts` (and `normals` when sized to match).
  /// Weights beyond the shape count are ignored; a missing weight counts 0.
  void ApplyBlendShapes(std::span<const float> weights, std::vector<Vector3>& verts,
                        std::vector<Vector3>& normals) const;

  /// Frequently changed meshes (particles, lines): a hint for the device.
  void MarkDynamic() { dynamic_ = true; }
  bool IsDynamic() const { return dynamic_; }

  uint64_t Version() const { return version_; }
  GpuResource& Gpu() const { return gpu_; }

  // --- shapes made at run time (unit size, centred on the origin) ---
  static std::shared_ptr<Mesh> CreateCube(float size = 1.0f);
  static std::shared_ptr<Mesh> CreateSphere(float radius = 0.5f, int slices = 24, int stacks = 16);
  /// A quad in the xy plane facing -z (toward a camera looking along +z).
  static std::shared_ptr<Mesh> CreateQuad(float width = 1.0f, float height = 1.0f);
  /// A plane in the xz plane facing +y.
  static std::shared_ptr<Mesh> CreatePlane(float width = 10.0f, float depth = 10.0f);

 private:
  void CheckSize(size_t n, const char* what) const;
  void Touch() { ++version_; }

  std::string name_ = "Mesh";
  std::vector<Vector3> vertices_;
  std::vector<std::vector<int>> submeshes_;
  std::vector<Vector3> normals_;
  std::vector<Vector4> tangents_;
  std::vector<Vector2> uv_, uv2_;
  std::vector<Color> colors_;
  std::vector<BoneWeight> boneWeights_;
  std::vector<Matrix4x4> bindposes_;
  struct BlendShape {
    std::string name;
    std::vector<Vector3> deltaVertices, deltaNormals;
  };
  std::vector<BlendShape> blendShapes_;
  Bounds bounds_;
  bool dynamic_ = false;
  uint64_t version_ = 1;
  mutable GpuResource gpu_;
};

}  // namespace engine
