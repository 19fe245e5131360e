/*
 * Keeps what renderers draw with and turns it into a mesh plus a model matrix. Materials and
 * filter meshes start out shared and are copied on first private access, with an owned flag
 * remembering that the copy exists. A MeshRenderer passes on its filter's mesh with the object's
 * matrix, whereas a SkinnedMeshRenderer deforms the vertices on the CPU into world space and
 * passes an identity matrix. Skin is the common step behind drawing, baking and bounds of skinned
 * meshes, and its callers check for a mesh first.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/scene/Engine.h"

namespace engine {

// --- Renderer ---

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  // Only slot 0 is replaced; further materials stay. materials_ and owned_ must keep the same
  // length, because GetMaterials indexes both with one counter. Clearing the flag makes the next
  // GetMaterial copy the new material instead of editing the shared one.
  if (materials_.empty()) {
    materials_.push_back(std::move(m));
    owned_.push_back(false);
  } else {
    materials_[0] = std::move(m);
    owned_[0] = false;
  }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
  materials_ = std::move(m);
  owned_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::GetMaterial() {
  if (materials_.empty() || !materials_[0]) return nullptr;
  // Going through GetMaterials gives every other non-null slot its own copy too, not just the
  // first.
  return GetMaterials()[0];
}

std::vector<std::shared_ptr<Material>> Renderer::GetMaterials() {
  // Null slots stay null, and slots already owned are skipped, so repeated calls return the same
  // objects and " (Instance)" is appended once per copy.
  for (size_t i = 0; i < materials_.size(); ++i)
    if (materials_[i] && !owned_[i]) {
      auto copy = std::make_shared<Material>(*materials_[i]);
      copy->SetName(materials_[i]->Name() + " (Instance)");
      materials_[i] = std::move(copy);
      owned_[i] = true;
    }
  return materials_;
}

void Renderer::SetVisible(bool v) {
  if (v == visible_) return;
  // Set before the hooks run, so a hook that asks IsVisible gets the new state and a nested call
  // with the same value returns at once.
  visible_ = v;
  // Copy first: a hook may add or remove components.
  std::vector<Component*> comps;
  for (auto& c : GetObject().Components()) comps.push_back(c.get());
  for (Component* c : comps) {
    if (v)
      c->OnRendererVisible();
    else
      c->OnRendererHidden();
  }
}

void Renderer::OnDeactivated() {
  // Sends the hidden notification at deactivation instead of leaving the object's components
  // believing they are still seen.
  if (visible_) SetVisible(false);
}

// --- MeshFilter ---

std::shared_ptr<Mesh> MeshFilter::GetMesh() {
  // Copies only while the mesh is still shared; later calls return the same copy until
  // SetSharedMesh clears the flag.
  if (mesh_ && !owned_) {
    mesh_ = std::make_shared<Mesh>(*mesh_);
    owned_ = true;
  }
  return mesh_;
}

// Gives an axis-aligned box around the transformed box without visiting its eight corners: the
// centre moves as a point, and each new extent sums the old ones weighted by the absolute matrix
// entries of its row. Extents (1, 2, 3) turned 90 degrees about z become (2, 1, 3); without the
// absolute values the turn could give a negative extent.
Bounds TransformBounds(const Bounds& b, const Matrix4x4& m) {
  Vector3 c = m.MultiplyPoint3x4(b.center);
  Vector3 e;
  for (int r = 0; r < 3; ++r)
    e[r] = std::fabs(m(r, 0)) * b.extents.x + std::fabs(m(r, 1)) * b.extents.y + std::fabs(m(r, 2)) * b.extents.z;
  Bounds out;
  out.center = c;
  out.extents = e;
  return out;
}

// --- MeshRenderer ---

Bounds MeshRenderer::WorldBounds() const {
  auto* f = GetObject().GetComponent<MeshFilter>();
  // Without a mesh the bounds shrink to a point at the object's position, so callers still get a
  // usable box.
  if (!f || !f->SharedMesh()) return Bounds(GetTransform().Position(), Vector3::zero());
  return TransformBounds(f->SharedMesh()->GetBounds(), GetTransform().LocalToWorldMatrix());
}

const Mesh* MeshRenderer::PrepareDraw(const Camera&, Matrix4x4& model) {
  auto* f = GetObject().GetComponent<MeshFilter>();
  if (!f || !f->SharedMesh()) return nullptr;
  model = GetTransform().LocalToWorldMatrix();
  return f->SharedMesh().get();
}

// --- SkinnedMeshRenderer ---

float SkinnedMeshRenderer::GetBlendShapeWeight(int shape) const {
  // The weight list grows only as weights are set, so a shape that exists but was not set yet lies
  // past its end and reads 0.
  return shape >= 0 && static_cast<size_t>(shape) < blendWeights_.size() ? blendWeights_[shape] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int shape, float weight) {
  if (!mesh_ || shape < 0 || shape >= mesh_->BlendShapeCount()) return;
  // Setting shape 3 on an empty list makes four entries, with 0 to 2 at zero.
  if (blendWeights_.size() <= static_cast<size_t>(shape)) blendWeights_.resize(shape + 1, 0.0f);
  const float w = std::clamp(weight, 0.0f, 100.0f);
  // Compares the clamped value, so setting 130 on a shape already at 100 changes nothing and keeps
  // the finished pose.
  if (blendWeights_[shape] == w) return;
  blendWeights_[shape] = w;
  posedFrame_ = -1;  // the pose changes this frame
}

// Blends the shapes first, in the mesh's own space, then moves each vertex by the weighted mix of
// its bones' matrices. The mesh itself is only read; blending works on copies. mesh_ must not be
// null.
void SkinnedMeshRenderer::Skin(std::vector<Vector3>& verts, std::vector<Vector3>& normals) const {
  const Mesh& m = *mesh_;
  std::vector<Vector3> shaped, shapedN;
  const bool blended = m.BlendShapeCount() > 0 && !blendWeights_.empty();
  if (blended) {
    shaped = m.Vertices();
    shapedN = m.Normals();
    m.ApplyBlendShapes(blendWeights_, shaped, shapedN);
  }
  const auto& src = blended ? shaped : m.Vertices();
  const auto& srcN = blended ? shapedN : m.Normals();
  const auto& weights = m.BoneWeights();
  const auto& bind = m.Bindposes();
  Matrix4x4 self = GetTransform().LocalToWorldMatrix();
  std::vector<Matrix4x4> skin(bones_.size());
  std::vector<bool> valid(bones_.size(), false);
  for (size_t i = 0; i < bones_.size(); ++i)
    if (Object* b = bones_[i].Get(); b && i < bind.size()) {
      // Read right to left: the bind pose takes a vertex from mesh space into the bone's space,
      // and the bone's current matrix takes it to world space. A bone that is gone or has no bind
      // pose stays invalid and its weights are skipped below.
      skin[i] = b->GetTransform().LocalToWorldMatrix() * bind[i];
      valid[i] = true;
    }
  verts.resize(src.size());
  // Normals are produced only when there is one per vertex; otherwise the list is left empty,
  // which callers take as "no normals".
  normals.resize(srcN.size() == src.size() ? src.size() : 0);
  for (size_t v = 0; v < src.size(); ++v) {
    Matrix4x4 mix = Matrix4x4::zero();
    float total = 0.0f;
    if (v < weights.size())
      for (int k = 0; k < 4; ++k) {
        int bi = weights[v].boneIndex[k];
        float w = weights[v].weight[k];
        if (w <= 0.0f || bi < 0 || static_cast<size_t>(bi) >= skin.size() || !valid[bi]) continue;
        for (int e = 0; e < 16; ++e) mix.m[e] += skin[bi].m[e] * w;
        total += w;
      }
    if (total < 1e-6f) {
      mix = self;  // unweighted vertices follow the renderer itself
    } else if (std::fabs(total - 1.0f) > 1e-6f) {
      // Makes up for skipped or uneven weights. If 0.5 and 0.3 remain, the total is 0.8 and they
      // count as 0.625 and 0.375; undivided, the vertex would be pulled towards the world origin.
      for (float& e : mix.m) e /= total;
    }
    verts[v] = mix.MultiplyPoint3x4(src[v]);
    if (!normals.empty()) normals[v] = mix.MultiplyVector(srcN[v]).Normalized();
  }
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
  out.Clear();
  if (!mesh_) return;
  std::vector<Vector3> v, n;
  Skin(v, n);
  // Skin answers in world space, so the result is taken back through the renderer's inverse
  // matrix; otherwise drawing the baked mesh at this object would apply its transform twice.
  Matrix4x4 toLocal = GetTransform().WorldToLocalMatrix();
  for (auto& p : v) p = toLocal.MultiplyPoint3x4(p);
  for (auto& d : n) d = toLocal.MultiplyVector(d).Normalized();
  out.SetVertices(v);
  for (int s = 0; s < mesh_->SubMeshCount(); ++s) out.SetTriangles(mesh_->GetTriangles(s), s);
  if (!n.empty()) out.SetNormals(n);
  // Per-vertex arrays are copied only when they have one entry per vertex, so a missing or partial
  // array is left out.
  if (mesh_->UV().size() == v.size()) out.SetUV(mesh_->UV());
  if (mesh_->UV2().size() == v.size()) out.SetUV2(mesh_->UV2());
  if (mesh_->Colors().size() == v.size()) out.SetColors(mesh_->Colors());
  if (mesh_->Tangents().size() == v.size()) out.SetTangents(mesh_->Tangents());
  out.RecalculateBounds();
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
  if (!mesh_) return Bounds(GetTransform().Position(), Vector3::zero());
  // Skins the whole mesh on each call to fit the box to the current pose; nothing is cached here,
  // so this costs as much as posing it for drawing.
  std::vector<Vector3> v, n;
  Skin(v, n);
  if (v.empty()) return Bounds(GetTransform().Position(), Vector3::zero());
  Bounds b(v[0], Vector3::zero());
  for (auto& p : v) b.Encapsulate(p);
  return b;
}

const Mesh* SkinnedMeshRenderer::PrepareDraw(const Camera&, Matrix4x4& model) {
  if (!mesh_) return nullptr;
  // The pose is made once per engine frame and reused by further cameras in that frame. Without an
  // engine the number is -2, and the negative check below then poses the mesh on every call.
  long long frame = Engine::HasInstance() ? Engine::Instance().FrameCount() : -2;
  if (frame != posedFrame_ || frame < 0) {
    std::vector<Vector3> v, n;
    Skin(v, n);
    posed_.Clear();
    posed_.MarkDynamic();
    posed_.SetVertices(v);
    for (int s = 0; s < mesh_->SubMeshCount(); ++s) posed_.SetTriangles(mesh_->GetTriangles(s), s);
    if (!n.empty()) posed_.SetNormals(n);
    if (mesh_->UV().size() == v.size()) posed_.SetUV(mesh_->UV());
    if (mesh_->Colors().size() == v.size()) posed_.SetColors(mesh_->Colors());
    posedFrame_ = frame;
  }
  model = Matrix4x4::identity();  // skinned vertices are already in world space
  // Points at this renderer's own mesh, which the next posing overwrites, so it must not be kept
  // beyond the frame.
  return &posed_;
}

}  // namespace engine
