/*
 * Stores a mesh's arrays, derives bounds, normals and tangents from them, and builds a few basic
 * shapes. Vertices come first: triangles and per-vertex arrays are checked against the current
 * vertex count when they are set. SetVertices does not touch the other arrays, so after a change
 * of count they have to be set again. Changes to the arrays end in Touch(), which raises the
 * version that tells the device its copy is stale.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace engine {

Mesh::~Mesh() { ReleaseGpuResource(gpu_, GpuKind::Mesh); }

// gpu_ and version_ are left at their defaults: a copied handle would be released by both
// destructors.
Mesh::Mesh(const Mesh& o)
    : name_(o.name_), vertices_(o.vertices_), submeshes_(o.submeshes_), normals_(o.normals_),
      tangents_(o.tangents_), uv_(o.uv_), uv2_(o.uv2_), colors_(o.colors_), boneWeights_(o.boneWeights_),
      bindposes_(o.bindposes_), blendShapes_(o.blendShapes_), bounds_(o.bounds_), dynamic_(o.dynamic_) {}

void Mesh::Clear() {
  vertices_.clear();
  submeshes_.clear();
  normals_.clear();
  tangents_.clear();
  uv_.clear();
  uv2_.clear();
  colors_.clear();
  boneWeights_.clear();
  bindposes_.clear();
  blendShapes_.clear();
  bounds_ = Bounds();
  // The version counts on instead of restarting, so an emptied mesh cannot pass for one already
  // uploaded.
  Touch();
}

void Mesh::CheckSize(size_t n, const char* what) const {
  // Zero is allowed and means the mesh goes without that array.
  if (n != 0 && n != vertices_.size())
    throw std::runtime_error(std::string("Mesh array size does not match the vertex count: ") + what);
}

void Mesh::SetVertices(std::span<const Vector3> v) {
  vertices_.assign(v.begin(), v.end());
  RecalculateBounds();
  Touch();
}

void Mesh::UpdateVertices(std::span<const Vector3> v) {
  // Checked before anything is written, so a throw leaves the mesh as it was.
  if (v.size() != vertices_.size()) throw std::logic_error("Mesh vertex count changed");
  std::copy(v.begin(), v.end(), vertices_.begin());
  RecalculateBounds();
  Touch();
}

int Mesh::AddBlendShape(std::string_view name, std::span<const Vector3> deltaVertices,
                        std::span<const Vector3> deltaNormals) {
  if (deltaVertices.size() != vertices_.size() || (!deltaNormals.empty() && deltaNormals.size() != vertices_.size()))
    throw std::logic_error("Blend shape size");
  blendShapes_.push_back({std::string(name), {deltaVertices.begin(), deltaVertices.end()},
                          {deltaNormals.begin(), deltaNormals.end()}});
  Touch();
  // Shapes are only appended, or dropped together by Clear, so an index stays valid until then.
  // Names may repeat; GetBlendShapeIndex then finds the first.
  return BlendShapeCount() - 1;
}

const std::string& Mesh::GetBlendShapeName(int shape) const {
  static const std::string none;
  return shape >= 0 && shape < BlendShapeCount() ? blendShapes_[shape].name : none;
}

int Mesh::GetBlendShapeIndex(std::string_view name) const {
  for (int i = 0; i < BlendShapeCount(); ++i)
    if (blendShapes_[i].name == name) return i;
  return -1;
}

// Works on the caller's arrays, which must come in holding the base pose: a second call on the
// same arrays adds the offsets again. Weights are not clamped: an offset of (0, 2, 0) adds (0, 1,
// 0) at 50 and (0, 3, 0) at 150. Normals are not brought back to unit length here.
void Mesh::ApplyBlendShapes(std::span<const float> weights, std::vector<Vector3>& verts,
                            std::vector<Vector3>& normals) const {
  const size_t count = std::min(weights.size(), blendShapes_.size());
  for (size_t s = 0; s < count; ++s) {
    const float w = weights[s] / 100.0f;
    if (w == 0.0f) continue;
    const BlendShape& b = blendShapes_[s];
    for (size_t v = 0; v < verts.size() && v < b.deltaVertices.size(); ++v) verts[v] += b.deltaVertices[v] * w;
    // A shape without normal offsets has size 0 here and leaves the normals alone.
    if (normals.size() == b.deltaNormals.size())
      for (size_t v = 0; v < normals.size(); ++v) normals[v] += b.deltaNormals[v] * w;
  }
}

std::vector<int> Mesh::Triangles() const {
  std::vector<int> all;
  // Submeshes index one shared vertex array, so their lists join without any offset.
  for (auto& s : submeshes_) all.insert(all.end(), s.begin(), s.end());
  return all;
}

void Mesh::SetTriangles(std::span<const int> t) {
  // Drops the other submeshes before the new indices are checked, so they are gone even if the
  // next call throws.
  SetSubMeshCount(1);
  SetTriangles(t, 0);
}

const std::vector<int>& Mesh::GetTriangles(int submesh) const {
  static const std::vector<int> kEmpty;
  if (submesh < 0 || submesh >= SubMeshCount()) return kEmpty;
  return submeshes_[submesh];
}

// All checks run before the first change, so a throw leaves this mesh as it was. With no vertices
// set, any index is out of range.
void Mesh::SetTriangles(std::span<const int> t, int submesh) {
  if (submesh < 0) throw std::out_of_range("Mesh submesh index out of range");
  if (t.size() % 3 != 0) throw std::runtime_error("Mesh triangle count is not a multiple of 3");
  for (int i : t)
    if (i < 0 || static_cast<size_t>(i) >= vertices_.size()) throw std::out_of_range("Mesh triangle index out of range");
  if (submesh >= SubMeshCount()) SetSubMeshCount(submesh + 1);
  submeshes_[submesh].assign(t.begin(), t.end());
  Touch();
}

void Mesh::SetSubMeshCount(int n) {
  submeshes_.resize(static_cast<size_t>(std::max(0, n)));
  Touch();
}

void Mesh::SetNormals(std::span<const Vector3> n) {
  CheckSize(n.size(), "normals");
  normals_.assign(n.begin(), n.end());
  Touch();
}
void Mesh::SetTangents(std::span<const Vector4> t) {
  CheckSize(t.size(), "tangents");
  tangents_.assign(t.begin(), t.end());
  Touch();
}
void Mesh::SetUV(std::span<const Vector2> uv) {
  CheckSize(uv.size(), "uv");
  uv_.assign(uv.begin(), uv.end());
  Touch();
}
void Mesh::SetUV2(std::span<const Vector2> uv) {
  CheckSize(uv.size(), "uv2");
  uv2_.assign(uv.begin(), uv.end());
  Touch();
}
void Mesh::SetColors(std::span<const Color> c) {
  CheckSize(c.size(), "colors");
  colors_.assign(c.begin(), c.end());
  Touch();
}
void Mesh::SetColors32(std::span<const Color32> c) {
  CheckSize(c.size(), "colors");
  colors_.resize(c.size());
  for (size_t i = 0; i < c.size(); ++i) colors_[i] = c[i].ToColor();
  Touch();
}

std::vector<Color32> Mesh::Colors32() const {
  std::vector<Color32> out;
  out.reserve(colors_.size());
  for (auto& c : colors_) out.push_back(Color32::FromColor(c));
  return out;
}

void Mesh::SetBoneWeights(std::span<const BoneWeight> w) {
  CheckSize(w.size(), "boneWeights");
  boneWeights_.assign(w.begin(), w.end());
  Touch();
}
// No size check: these belong to bones, not vertices.
void Mesh::SetBindposes(std::span<const Matrix4x4> b) {
  bindposes_.assign(b.begin(), b.end());
  Touch();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Starting from a vertex instead of zero keeps the origin out of the box: x values 5 and 7 give
  // 5 to 7, not 0 to 7.
  Vector3 mn = vertices_[0], mx = vertices_[0];
  for (auto& v : vertices_) {
    mn = Vector3::Min(mn, v);
    mx = Vector3::Max(mx, v);
  }
  bounds_ = Bounds::MinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> n(vertices_.size());
  for (auto& s : submeshes_)
    for (size_t i = 0; i + 2 < s.size(); i += 3) {
      const Vector3& a = vertices_[s[i]];
      const Vector3& b = vertices_[s[i + 1]];
      const Vector3& c = vertices_[s[i + 2]];
      // Clockwise front faces in left-handed axes: this cross product points out of the front.
      Vector3 f = Vector3::Cross(b - a, c - a);
      // The cross product is left unnormalised because its length is twice the triangle's area,
      // which does the weighting. Only triangles sharing an index are smoothed; vertices
      // duplicated at one position keep separate normals.
      n[s[i]] += f;
      n[s[i + 1]] += f;
      n[s[i + 2]] += f;
    }
  for (auto& v : n) v = v.Normalized();
  normals_ = std::move(n);
  Touch();
}

// Needs one UV per vertex, else the old tangents stay. The result depends on positions, normals
// and UVs, so call it again after changing them.
void Mesh::RecalculateTangents() {
  size_t count = vertices_.size();
  if (uv_.size() != count || count == 0) return;
  if (normals_.size() != count) RecalculateNormals();
  std::vector<Vector3> tan(count), bit(count);
  for (auto& s : submeshes_)
    for (size_t i = 0; i + 2 < s.size(); i += 3) {
      int i0 = s[i], i1 = s[i + 1], i2 = s[i + 2];
      Vector3 e1 = vertices_[i1] - vertices_[i0], e2 = vertices_[i2] - vertices_[i0];
      Vector2 d1 = uv_[i1] - uv_[i0], d2 = uv_[i2] - uv_[i0];
      float det = d1.x * d2.y - d2.x * d1.y;
      // The determinant is twice the triangle's signed UV area. Near zero the UVs give no
      // direction and the division would blow up, so the triangle adds nothing.
      if (std::fabs(det) < 1e-12f) continue;
      float r = 1.0f / det;
      // Solves e1 = t * d1.x + b * d1.y and e2 = t * d2.x + b * d2.y. For the first triangle of a
      // unit CreateQuad, e1 = (0, 1, 0), e2 = (1, 1, 0), d1 = (0, 1) and d2 = (1, 1), so det = -1,
      // t = (1, 0, 0) and b = (0, 1, 0).
      Vector3 t = (e1 * d2.y - e2 * d1.y) * r;
      Vector3 b = (e2 * d1.x - e1 * d2.x) * r;
      for (int k : {i0, i1, i2}) {
        tan[k] += t;
        bit[k] += b;
      }
    }
  tangents_.resize(count);
  for (size_t k = 0; k < count; ++k) {
    const Vector3& n = normals_[k];
    // Removes the part along the normal, since summed tangents need not be perpendicular to it.
    Vector3 t = (tan[k] - n * Vector3::Dot(n, tan[k])).Normalized();
    if (t.SqrMagnitude() == 0.0f) t = Vector3::Cross(n, Vector3::up()).Normalized();
    // In that quad n = (0, 0, -1), so n x t = (0, -1, 0) points against b and w is -1.
    float w = Vector3::Dot(Vector3::Cross(n, t), bit[k]) < 0.0f ? -1.0f : 1.0f;
    tangents_[k] = Vector4(t, w);
  }
  Touch();
}

namespace {

// Adds one quad (corners in clockwise order seen from the front) to the arrays.
void AddQuad(std::vector<Vector3>& v, std::vector<Vector3>& n, std::vector<Vector2>& uv, std::vector<int>& t,
             Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
  // Taken before the insert, so the indices refer to this quad's own corners: a second quad has
  // base 4 and triangles 4, 5, 6 and 6, 7, 4.
  int base = static_cast<int>(v.size());
  v.insert(v.end(), {a, b, c, d});
  n.insert(n.end(), {normal, normal, normal, normal});
  uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  t.insert(t.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
}

// The order matters: vertices first, because the other setters check against them, and tangents
// last, because they read the normals and UVs.
std::shared_ptr<Mesh> Finish(std::string_view name, std::vector<Vector3>& v, std::vector<Vector3>& n,
                             std::vector<Vector2>& uv, std::vector<int>& t) {
  auto m = Mesh::Make(name);
  m->SetVertices(v);
  m->SetTriangles(t);
  m->SetNormals(n);
  m->SetUV(uv);
  m->RecalculateTangents();
  return m;
}

}  // namespace

// Faces share no vertices, which keeps the edges hard: 24 vertices and 12 triangles.
std::shared_ptr<Mesh> Mesh::CreateCube(float size) {
  float h = size * 0.5f;
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<int> t;
  // Each face: bottom-left, top-left, top-right, bottom-right seen from outside.
  AddQuad(v, n, uv, t, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});  // front (-z)
  AddQuad(v, n, uv, t, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});       // back (+z)
  AddQuad(v, n, uv, t, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});  // left
  AddQuad(v, n, uv, t, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});       // right
  AddQuad(v, n, uv, t, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});       // top
  AddQuad(v, n, uv, t, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});  // bottom
  return Finish("Cube", v, n, uv, t);
}

std::shared_ptr<Mesh> Mesh::CreateSphere(float radius, int slices, int stacks) {
  slices = std::max(3, slices);
  stacks = std::max(2, stacks);
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<int> t;
  for (int i = 0; i <= stacks; ++i) {
    float phi = Mathf::PI * static_cast<float>(i) / stacks;  // 0 at the bottom pole
    float y = -std::cos(phi), r = std::sin(phi);
    // Runs to slices inclusive: the last column repeats the first position with u = 1 instead of
    // 0, so the texture does not run backwards across the seam.
    for (int j = 0; j <= slices; ++j) {
      float theta = 2.0f * Mathf::PI * static_cast<float>(j) / slices;
      // Has unit length, so it doubles as the normal; radius scales the position alone.
      Vector3 d{r * std::sin(theta), y, r * std::cos(theta)};
      v.push_back(d * radius);
      n.push_back(d);
      uv.push_back({static_cast<float>(j) / slices, static_cast<float>(i) / stacks});
    }
  }
  int row = slices + 1;
  for (int i = 0; i < stacks; ++i)
    for (int j = 0; j < slices; ++j) {
      // With the default 24 slices a row is 25 long, so i = 1, j = 0 gives a = 25, b = 50, c = 51,
      // d = 26. At each pole one of the two triangles collapses to practically no area.
      int a = i * row + j, b = (i + 1) * row + j, c = (i + 1) * row + j + 1, d = i * row + j + 1;
      // Seen from outside, growing theta runs to the left and growing i upward, so a, d, c and
      // c, b, a are clockwise.
      t.insert(t.end(), {a, d, c, c, b, a});
    }
  return Finish("Sphere", v, n, uv, t);
}

std::shared_ptr<Mesh> Mesh::CreateQuad(float width, float height) {
  float w = width * 0.5f, h = height * 0.5f;
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<int> t;
  AddQuad(v, n, uv, t, {-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0}, {0, 0, -1});
  return Finish("Quad", v, n, uv, t);
}

std::shared_ptr<Mesh> Mesh::CreatePlane(float width, float depth) {
  float w = width * 0.5f, d = depth * 0.5f;
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<int> t;
  // A single quad at any size, so the UVs span 0 to 1 once, u along +x and v along +z.
  AddQuad(v, n, uv, t, {-w, 0, -d}, {-w, 0, d}, {w, 0, d}, {w, 0, -d}, {0, 1, 0});
  return Finish("Plane", v, n, uv, t);
}

}  // namespace engine
