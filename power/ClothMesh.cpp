/*
 * Builds a triangular net of bodies and springs at the first frame, then in each physics step
 * copies the body positions into a two-sided mesh and turns the wind into forces on the nodes and
 * the boat. `built_` gates the physics step, so a cloth with missing corners stays inert. Node
 * data sits in square arrays addressed through Index, of which the triangle fills only the slots
 * with column <= row.
 */
#include "power/ClothMesh.h"

#include <cmath>
#include <string>

#include "audio/Sound2.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

const std::array<float, 11> ClothMesh::lift{0, 0.5f, 1.3f, 1.6f, 1.5f, 1.4f, 1.0f, 0.7f, 0.4f, 0.3f, 0};
const std::array<float, 10> ClothMesh::drag{0.01f, 0.1f, 0.15f, 0.2f, 0.3f, 0.4f, 0.5f, 0.7f, 1.0f, 1.3f};

float ClothMesh::Sample(std::span<const float> values, float deg) {
  if (values.empty()) return 0;
  if (!(deg > 0)) return values[0];
  const float x = deg / 10;
  const float i = std::floor(x);
  // Compared as a float before the cast, because converting a huge or infinite value to size_t is
  // undefined. For 25 degrees in `drag`, x is 2.5, so the result lies halfway between 0.15 and
  // 0.2: 0.175.
  if (i >= static_cast<float>(values.size() - 1)) return values.back();
  const size_t k = static_cast<size_t>(i);
  return engine::Mathf::LerpUnclamped(values[k], values[k + 1], x - i);
}

void ClothMesh::CreateMass(int idx, const engine::Vector3& pos) {
  engine::Object& node = engine::Engine::Instance().CreateObject(std::to_string(idx));
  node.AddComponent<engine::SphereCollider>().SetRadius(0.1f);
  engine::RigidBody& body = node.AddComponent<engine::RigidBody>();
  node.SetTag("Target");
  node.GetTransform().SetPosition(pos);
  node.SetParent(&GetObject(), true);
  bodies[idx] = &body;
}

// Both nodes must already exist and stand at their rest positions: a missing one means no spring,
// without a log, and the distance measured here becomes the rest length.
void ClothMesh::CreateSpring(int idx1, int idx2, float spring, float damper) {
  engine::RigidBody* a = bodies[idx1].Get();
  engine::RigidBody* b = bodies[idx2].Get();
  if (!a || !b) return;
  auto& j = a->GetObject().AddComponent<engine::SpringJoint>();
  j.SetAutoConfigureConnectedAnchor(false);
  // Zero anchors attach the spring at the nodes' origins, the same points between which the rest
  // length is measured.
  j.SetAnchor({});
  j.SetConnectedAnchor({});
  j.SetConnectedBody(b);
  const float d = engine::Vector3::Distance(a->GetTransform().Position(), b->GetTransform().Position());
  j.SetMinDistance(d);
  j.SetMaxDistance(d);
  j.SetSpring(spring);
  j.SetDamper(damper);
}

void ClothMesh::CreateSpring(int r1, int c1, int r2, int c2, float spring, float damper) {
  CreateSpring(Index(r1, c1), Index(r2, c2), spring, damper);
}

void ClothMesh::OnFirstFrame() {
  if (built_) return;
  const int s = subdiv_;
  if (s < 2 || !c1_ || !c2_ || !c3_) {
    engine::Log::Error("ClothMesh needs three corners and a subdivision of at least 2", GetObject().Name());
    return;
  }
  built_ = true;
  // With a subdivision of 3 this makes 9 slots for 6 nodes; the slots right of the diagonal keep
  // null bodies.
  bodies.assign(s * s, {});
  bodyPositions.assign(s * s, {});
  bodyPositionsLocal.assign(s * s, {});
  weights.assign(s * s, 0.0f);
  const engine::Vector3 p1 = c1_->GetTransform().Position();
  const engine::Vector3 p2 = c2_->GetTransform().Position();
  const engine::Vector3 p3 = c3_->GetTransform().Position();
  // Rows run from the first corner (row 0) to the edge between the second and third. Nodes are
  // made row by row and left to right, and springs reach only backwards to nodes already made;
  // another order would silently lose springs.
  for (int i = 0; i < s; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(s - 1);
    const engine::Vector3 L = engine::Vector3::Lerp(p1, p2, t);
    const engine::Vector3 R = engine::Vector3::Lerp(p1, p3, t);
    for (int k = 0; k <= i; ++k) {
      // Row 0 has a single node, where k / i would be 0 / 0.
      const float across = i == 0 ? 0.0f : static_cast<float>(k) / static_cast<float>(i);
      // The weight is 0.25 along the edge from the first to the third corner and grows to 1.25 at
      // the second. With a subdivision of 3, the middle node of the last row gets 1 x 0.5 + 0.25 =
      // 0.75.
      weights[Index(i, k)] = t * (1 - across) + 0.25f;
      CreateMass(Index(i, k), i == 0 ? L : engine::Vector3::Lerp(L, R, across));
      // Row i - 1 ends at column i - 1, so the last node of a row has no neighbour at its own
      // column there.
      if (i > 0 && k < i) CreateSpring(i, k, i - 1, k, springForce_, damperForce_);
      if (k > 0) CreateSpring(i, k, i, k - 1, springForce_, damperForce_);
      if (k > 0 && i > 0) CreateSpring(i, k, i - 1, k - 1, springForce_, damperForce_);
      // Bending springs skip one node and so resist folding. Row i - 2 ends at column i - 2, hence
      // the tighter limit on k.
      if (i > 1 && k < i - 1) CreateSpring(i, k, i - 2, k, bendSpringForce_, bendDamperForce_);
      if (k >= 2) CreateSpring(i, k, i, k - 2, bendSpringForce_, bendDamperForce_);
      if (k >= 2 && i > 1) CreateSpring(i, k, i - 2, k - 2, bendSpringForce_, bendDamperForce_);
      engine::Object& node = bodies[Index(i, k)]->GetObject();
      if (k == 0 && c1fix_) node.AddComponent<engine::FixedJoint>().SetConnectedBody(c1fix_.Get());
      if (k >= 1 && c2fix_ && i == s - 1) node.AddComponent<engine::FixedJoint>().SetConnectedBody(c2fix_.Get());
    }
  }
  const int n = VertexCount();
  vertices.assign(n, {});
  // No vertex is shared between triangles, so the index list simply counts up, and the front and
  // back faces keep their own normals instead of cancelling out.
  std::vector<int> triangles(n);
  for (int i = 0; i < n; ++i) triangles[i] = i;
  // Must come before the mesh is filled, or it would start with all its vertices at zero.
  UpdateVertices();
  mesh = engine::Mesh::Make("Sail");
  mesh->MarkDynamic();
  mesh->SetVertices(vertices);
  mesh->SetTriangles(triangles);
  mesh->RecalculateNormals();
  engine::MeshFilter* filter = GetObject().GetComponent<engine::MeshFilter>();
  if (!filter) filter = &GetObject().AddComponent<engine::MeshFilter>();
  filter->SetSharedMesh(mesh);
  if (Sound2* audio = sailAudio_.Get()) {
    // s / 3 never exceeds s / 2, so this slot always lies inside the triangle; for a subdivision
    // of 3 it is row 1, column 1.
    engine::RigidBody* carrier = bodies[Index(s / 2, s / 3)].Get();
    audio->GetObject().SetParent(&carrier->GetObject(), true);
    audio->GetTransform().SetPosition(carrier->GetTransform().Position());
  }
}

void ClothMesh::UpdateVertices() {
  const int s = subdiv_;
  const engine::Transform& t = GetTransform();
  // A node whose body is gone keeps its last known position, so the mesh still has a value for
  // that corner.
  for (int i = 0; i < s; ++i)
    for (int k = 0; k <= i; ++k)
      if (engine::RigidBody* b = bodies[Index(i, k)].Get()) {
        bodyPositions[Index(i, k)] = b->GetTransform().Position();
        bodyPositionsLocal[Index(i, k)] = t.InverseTransformPoint(bodyPositions[Index(i, k)]);
      }
  // Written over the same slots every step: the array was sized once at the start.
  size_t w = 0;
  auto put = [&](int row, int column) { vertices[w++] = bodyPositionsLocal[Index(row, column)]; };
  for (int i = 0; i + 1 < s; ++i)
    for (int k = 0; k <= i; ++k) {
      // The triangle that widens downwards, written once in each winding so that it shows from
      // both sides.
      put(i, k), put(i + 1, k), put(i + 1, k + 1), put(i, k), put(i + 1, k + 1), put(i + 1, k);
      // The triangle that fills the gap to the next column, absent after the last node of a row.
      // For a subdivision of 3, row 0 writes 6 vertices and row 1 writes 18, which matches the 24
      // of VertexCount.
      if (k < i) put(i, k), put(i, k + 1), put(i + 1, k + 1), put(i, k), put(i + 1, k + 1), put(i, k + 1);
    }
}

void ClothMesh::PhysicsTick() {
  if (!built_) return;
  UpdateVertices();
  mesh->UpdateVertices(vertices);
  mesh->RecalculateNormals();
  ApplyAeroDynamic(true);
}

engine::Vector3 ClothMesh::ApplyAeroDynamic(bool apply) {
  const engine::Vector3 f = GetTransform().TransformDirection(forwardDirection_);
  const float d = engine::Vector3::Dot(wind_.Normalized(), f);
  // d is 1 with the wind along the forward direction, 0 across it and -1 against it. With the
  // default settings, 0.5 gives 0.2 and -0.5 gives 0.45. This runs before the built check, so
  // `bendWind` is refreshed even without a cloth.
  bendWind = d > 0 ? engine::Mathf::Lerp(bendBeam_, bendRun_, d) : engine::Mathf::Lerp(bendBeam_, bendClose_, -d);
  engine::Vector3 total;
  const int s = subdiv_;
  if (s < 2 || !built_) return total;
  for (int e = 1; e < s; ++e)
    for (int c = 1; c <= e; ++c) {
      engine::RigidBody* b2 = bodies[Index(e, c)].Get();
      engine::RigidBody* b3 = bodies[Index(e, c - 1)].Get();
      if (!b2 || !b3 || !bodies[Index(e - 1, c - 1)]) continue;
      const engine::Vector3 P1 = bodies[Index(e - 1, c - 1)]->GetTransform().Position();
      const engine::Vector3 P2 = b2->GetTransform().Position();
      const engine::Vector3 P3 = b3->GetTransform().Position();
      const engine::Vector3 n = engine::Vector3::Cross(P1 - P3, P1 - P2);
      // The length of the cross product is twice the triangle's area: perpendicular sides of
      // length 1 give 1, not 0.5.
      const float area = n.Magnitude();
      engine::Vector3 nHat = n.Normalized();
      const engine::Vector3 rel = wind_ - b3->Velocity();
      const engine::Vector3 rHat = rel.Normalized();
      float cosine = engine::Vector3::Dot(rHat, nHat);
      // Turns the normal to the downwind side. The cosine is then never negative, which also keeps
      // std::pow from returning NaN for a fractional falloff power.
      if (cosine < 0) {
        nHat = -nHat;
        cosine = -cosine;
      }
      const engine::Vector3 dir = (nHat - rHat * bendWind).Normalized();
      const float sp = rel.Magnitude() / refSpeed_;
      // With default settings, a speed ratio of 2 gives a pressure of 20 x 2 + 10 x 4 = 80, and a
      // cosine of 0.5 halves it.
      const engine::Vector3 F =
          dir * (area * (pressureLinear_ * sp + pressureSquare_ * sp * sp) * std::pow(cosine, falloffPower_));
      total += F;
      if (!apply) continue;
      // Of a force of 80, the default transfer leaves 20 on this node; the boat gets 60 times the
      // node's weight, so 45 at a weight of 0.75. It acts at the node's position and therefore
      // also turns the boat.
      b2->AddForce(F * (1 - transferToBoat_));
      if (engine::RigidBody* boat = c1fix_.Get())
        boat->AddForceAtPosition(F * (transferToBoat_ * weights[Index(e, c)]), P2);
    }
  return total;
}
