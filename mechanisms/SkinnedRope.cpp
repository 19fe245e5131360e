/*
 * Builds a rope once, on activation: a straight tube mesh along Z, a chain of capsule bodies along
 * the same line, and the weights that tie each ring of the tube to its nearest bones. Mesh and
 * bones are laid out in the same coordinates starting at the origin, and the bind poses are taken
 * there; only then is the finished rope moved to its place. After that the bodies move the bones
 * and the renderer bends the tube.
 */
#include "mechanisms/SkinnedRope.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "mechanisms/RopeBoneJoint.h"

using engine::Vector3;

// Blends each ring between the two bones whose centres enclose it. Both rings and boneCount must
// be at least 1.
engine::BoneWeight SkinnedRope::RingWeights(int k, int rings, int boneCount) {
  const float u = static_cast<float>(k) / static_cast<float>(rings);
  // Measures the ring's place in bones, with whole numbers at the bone centres. With 20 sections
  // and 10 bones, ring 3 gives 1.0 and follows bone 1 alone, while ring 4 gives 1.5 and is shared
  // equally by bones 1 and 2.
  const float x = u * static_cast<float>(boneCount) - 0.5f;
  const int b = static_cast<int>(std::floor(x));
  // Beyond the outer bone centres both neighbours clamp to the same bone. Ring 0 gives -0.5, so
  // bone 0 is entered twice with 0.5 and the sum stays 1.
  auto clampBone = [&](int i) { return engine::Mathf::Clamp(i, 0, boneCount - 1); };
  const float w1 = 1.0f - (x - static_cast<float>(b));
  // Ordered by weight, heaviest first: c1 and c2 go in before the first entry they exceed.
  std::vector<std::pair<int, float>> order{{clampBone(b - 1), 0.0f}};
  auto insert = [&](int bone, float w) {
    size_t at = 0;
    while (at < order.size() && !(w > order[at].second)) ++at;
    order.insert(order.begin() + static_cast<long>(at), {bone, w});
  };
  insert(clampBone(b), w1);
  insert(clampBone(b + 1), 1.0f - w1);
  // Brings the list to exactly the four entries copied below; the outer two carry zero weight.
  order.emplace_back(clampBone(b + 2), 0.0f);
  engine::BoneWeight out;
  for (size_t i = 0; i < 4; ++i) {
    out.boneIndex[i] = order[i].first;
    out.weight[i] = order[i].second;
  }
  return out;
}

void SkinnedRope::OnActivated() {
  if (built_) return;
  // Set before the checks, so a build that fails is logged once and not tried again on a later
  // activation.
  built_ = true;
  engine::Object* s = start.Get();
  engine::Object* e = end.Get();
  if (!s || !e) {
    engine::Log::Error("SkinnedRope needs a start and an end", GetObject().Name());
    return;
  }
  auto* renderer = GetObject().GetComponent<engine::SkinnedMeshRenderer>();
  if (!renderer) {
    engine::Log::Error("SkinnedRope needs a skinned-mesh renderer", GetObject().Name());
    return;
  }
  const float length = Vector3::Distance(s->GetTransform().Position(), e->GetTransform().Position()) * lengthMultiplier;
  const int rings = meshSegments, around = segmentsAround, n = rigidSegments;

  std::vector<Vector3> verts;
  std::vector<engine::BoneWeight> weights;
  verts.reserve(static_cast<size_t>((rings + 1) * around));
  for (int k = 0; k <= rings; ++k) {
    const engine::BoneWeight w = RingWeights(k, rings, n);
    for (int j = 0; j < around; ++j) {
      const float theta = static_cast<float>(j) * 2.0f * engine::Mathf::PI / static_cast<float>(around);
      verts.emplace_back(std::cos(theta) * radius, std::sin(theta) * radius, length / static_cast<float>(rings) * static_cast<float>(k));
      weights.push_back(w);
    }
  }
  std::vector<int> tris;
  tris.reserve(static_cast<size_t>(6 * around * rings));
  for (int k = 0; k < rings; ++k)
    for (int a = 0; a < around; ++a) {
      // The modulo joins the last vertex of a ring to its first, closing the tube around; with 6
      // around, vertex 5 pairs with 0.
      const int a2 = (a + 1) % around;
      tris.insert(tris.end(), {k * around + a, k * around + a2, (k + 1) * around + a});
      tris.insert(tris.end(), {(k + 1) * around + a, k * around + a2, (k + 1) * around + a2});
    }
  mesh = engine::Mesh::Make("rope " + GetObject().Name());
  mesh->SetVertices(verts);
  mesh->SetTriangles(tris);
  mesh->SetBoneWeights(weights);
  mesh->RecalculateNormals();

  const float l = length / static_cast<float>(n);
  bones.assign(static_cast<size_t>(n), {});
  std::vector<engine::Matrix4x4> bindposes(static_cast<size_t>(n));
  std::vector<engine::Ref<engine::Object>> rendererBones(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    engine::Object* bone = &GetObject();
    if (i > 0) {
      bone = &engine::Engine::Instance().CreateObject("bone" + std::to_string(i));
      bone->SetParent(&GetObject(), true);
    }
    // Bone centres lie half a section in: a length of 6 with 10 bones gives 0.3, 0.9 and so on to
    // 5.7.
    bone->GetTransform().SetPosition(Vector3(0, 0, l * (static_cast<float>(i) + 0.5f)));
    bindposes[static_cast<size_t>(i)] = bone->GetTransform().WorldToLocalMatrix();
    bone->SetTag(kBoneTag);
    bone->SetLayer(kBoneLayer);
    auto& body = bone->AddComponent<engine::RigidBody>();
    body.SetMass(segmentMass);
    auto& capsule = bone->AddComponent<engine::CapsuleCollider>();
    capsule.SetDirection(2);
    capsule.SetRadius(radius);
    capsule.SetHeight(l);
    if (ropeMaterial) capsule.SetSharedMaterial(ropeMaterial);
    if (i > 0) {
      // Relies on the previous bone having been stored with its body already, so the chain has to
      // be built in order.
      AddRopeBoneJoint(*bone, bones[static_cast<size_t>(i - 1)]->GetComponent<engine::RigidBody>(), l);
    }
    bones[static_cast<size_t>(i)] = bone;
    rendererBones[static_cast<size_t>(i)] = bone;
  }
  mesh->SetBindposes(bindposes);
  renderer->SetBones(rendererBones);
  renderer->SetSharedMesh(mesh);
  // Has to follow the bind poses; moving bone 0 earlier would shift the bones against the mesh
  // coordinates.
  GetTransform().SetPosition(Vector3(0, 1, 0));
  renderer->SetRootBone(&GetObject());
  // The renderer takes its bounds from the posed mesh.
  mesh->RecalculateBounds();
}
