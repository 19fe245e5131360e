/*
 * Turns a hull's triangles into buoyancy and drag on a rigid body. Prepare reads the hull into the
 * body's local space; each pass then places the vertices, samples water and currents, clips each
 * triangle at the surface and splits what is submerged into pieces with a level edge. The pieces
 * add to shared sums through AddForceAtPosition, so ApplyForces must zero those sums and set the
 * centre before the triangle loop, and correct and clamp them after it.
 */
#include "power/FloatingMesh.h"

#include <algorithm>
#include <cmath>

#include "character/WaterBody.h"
#include "character/WaterSensor.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetReplaySeam.h"
#include "power/Current.h"

int FloatingMesh::counter = 0;
int FloatingMeshSync::frame = 0;
int FloatingMeshSync::skipFrames = 1;

namespace {

constexpr float kGravity = 9.81f;

bool IsNaN(const engine::Vector3& v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }

using Vertex = FloatingMesh::FloatingVertex;

/// The point of edge from -> to at fraction f: position and velocity interpolated, depth given.
Vertex Along(const Vertex& from, const Vertex& to, float f, float depth) {
  return {from.pos + (to.pos - from.pos) * f, from.velocity + (to.velocity - from.velocity) * f, depth};
}

/// Where the edge from a vertex under water to `v` meets the surface.
Vertex Cut(const Vertex& from, const Vertex& v) { return Along(from, v, -from.depth / (v.depth - from.depth), 0.0f); }

}  // namespace

void FloatingMesh::OnFirstFrame() { Prepare(); }

bool FloatingMesh::Prepare() {
  if (showDebug) engine::Log::Info(GetObject().Name() + " Started ");
  // Prepare can run more than once; the start number is handed out only the first time.
  if (!started_) {
    index = counter++;
    started_ = true;
  }
  // A floater that cannot be set up says so once and stops, instead of failing every step.
  auto fail = [this](const std::string& why) {
    engine::Log::Error(GetObject().Name() + ": " + why + "; the floater is switched off");
    SetEnabled(false);
    return false;
  };
  body = GetObject().GetComponent<engine::RigidBody>();
  if (!body) return fail("Floater needs a Rigidbody");
  if (!hull) hull = GetObject().GetComponentInChildren<engine::Collider>();
  engine::Collider* h = hull.Get();
  if (!h) return fail("MeshCollider");
  sensor = h->GetObject().GetComponent<WaterSensor>();
  if (!sensor) sensor = &h->GetObject().AddComponent<WaterSensor>();
  std::vector<engine::Vector3> local;
  triangles.clear();
  if (mesh) engine::ReadMeshSurface(*mesh, local, triangles);
  else if (auto* mc = dynamic_cast<engine::MeshCollider*>(h)) mc->ReadSurface(local, triangles);
  else return fail("MeshCollider (a hull that is not a mesh collider needs a mesh)");
  if (triangles.empty()) return fail("MeshCollider (the hull has no triangles)");
  const engine::Transform& from = h->GetTransform();
  const engine::Transform& to = GetTransform();
  meshVertices.clear();
  // Goes through world space from the hull's object to the body's, so a pass needs only the body
  // object's transform. A hull moved relative to the body afterwards is not followed until Prepare
  // runs again.
  for (const engine::Vector3& v : local) meshVertices.push_back(to.InverseTransformPoint(from.TransformPoint(v)));
  vertices.assign(meshVertices.size(), FloatingVertex{});
  return true;
}

void FloatingMesh::PhysicsTick() {
  if (Multiplayer::NetReplaySeam::isPlaying || Multiplayer::NetGame::isClient) return;
  const int skip = std::max(1, FloatingMeshSync::skipFrames);
  // Spreads floaters by start number: with skipFrames 3, index 4 runs on the steps where frame % 3
  // is 1.
  if (index % skip == FloatingMeshSync::frame % skip) ApplyForces();
}

void FloatingMesh::ApplyForces() {
  // Covers a physics step that comes before the first frame has prepared the hull.
  if (triangles.empty() && !Prepare()) return;
  engine::RigidBody* rb = body.Get();
  if (!rb || rb->IsSleeping()) return;
  TransformVertices();
  center = rb->WorldCenterOfMass();
  resultantStaticForce = resultantForce = resultantMoment = engine::Vector3::zero();
  for (size_t k = 0; k + 2 < triangles.size(); k += 3)
    ApplyTriangleForces(vertices[triangles[k]], vertices[triangles[k + 1]], vertices[triangles[k + 2]]);
  // Only the static share is measured and removed, so sideways forces from motion through the
  // water remain.
  if (horizontalHydrostaticTreshold > 0) {
    const engine::Vector3 h(resultantStaticForce.x, 0, resultantStaticForce.z);
    if (h.Magnitude() < horizontalHydrostaticTreshold) resultantForce = resultantForce - h;
  }
  if (ignoreHydrodynamicForce.SqrMagnitude() >= 1e-10f) {
    const engine::Vector3 w = GetTransform().TransformVector(ignoreHydrodynamicForce);
    const float d = engine::Vector3::Dot(resultantForce, w.Normalized());
    if (d < 0) resultantForce = resultantForce - w * d;
  }
  // For the force this caps the acceleration at 100 m/s^2, about ten times gravity, before the
  // scaling by skip.
  const float limit = rb->Mass() * 100;
  resultantForce = engine::Vector3::ClampMagnitude(resultantForce, limit);
  resultantMoment = engine::Vector3::ClampMagnitude(resultantMoment, limit);
  // A floater that runs one step in three pushes three times as hard, which keeps its average push
  // the same.
  const float skip = static_cast<float>(std::max(1, FloatingMeshSync::skipFrames));
  // A NaN sum is dropped for this pass instead of reaching the body; force and torque are tested
  // separately, so one can still act without the other.
  if (IsNaN(resultantForce)) {
    if (showDebug) engine::Log::Info(GetObject().Name() + " Force NaN ");
  } else {
    rb->AddForce(resultantForce * skip);
  }
  if (IsNaN(resultantMoment)) {
    if (showDebug) engine::Log::Info(GetObject().Name() + " Torque NaN ");
  } else {
    rb->AddTorque(resultantMoment * skip);
  }
}

void FloatingMesh::TransformVertices() {
  engine::RigidBody* rb = body.Get();
  float wC = 0;
  // One sample at the centre of mass serves every vertex of the pass.
  const engine::Vector3 flowC = Current::Sample(rb ? rb->WorldCenterOfMass() : GetTransform().Position(), wC);
  WaterBody* water = sensor ? sensor->waterBody.Get() : nullptr;
  const engine::Transform& t = GetTransform();
  for (size_t i = 0; i < meshVertices.size(); ++i) {
    FloatingVertex& v = vertices[i];
    v.pos = t.TransformPoint(meshVertices[i]);
    const engine::Vector3 point = rb ? rb->GetPointVelocity(v.pos) : engine::Vector3::zero();
    engine::Vector3 waterVelocity = engine::Vector3::zero();
    // Without water every vertex stays at -1, so ApplyTriangleForces returns at once for each
    // triangle.
    v.depth = -1;
    if (water) {
      engine::Vector3 vw;
      v.depth = water->SampleDepth(v.pos, vw);
      // At weight 0 the water keeps its own velocity; at weight 1 the current replaces it.
      waterVelocity = vw + (flowC - vw) * wC;
    }
    v.velocity = point - waterVelocity;
  }
}

void FloatingMesh::ApplyTriangleForces(const FloatingVertex& a, const FloatingVertex& b, const FloatingVertex& c) {
  if (a.depth <= 0 && b.depth <= 0 && c.depth <= 0) return;
  // Taken from the original vertex order, since the sort below may reverse the winding and with it
  // the normal's direction.
  const engine::Vector3 n = engine::Vector3::Cross(b.pos - a.pos, c.pos - a.pos) * 0.5f;
  const FloatingVertex* s[3] = {&a, &b, &c};
  std::sort(s, s + 3, [](const FloatingVertex* x, const FloatingVertex* y) { return x->depth < y->depth; });
  const FloatingVertex &t = *s[0], &m = *s[1], &l = *s[2];
  if (t.depth >= 0) {
    ApplySumbergedTriangleForces(t, m, l, n);
  } else if (m.depth <= 0) {
    // Only the lowest vertex is under water: what remains is a single triangle with its top edge
    // on the surface.
    ApplySumbergedTriangleForces(Cut(l, t), Cut(l, m), l, n);
  } else {
    // Two vertices are under water, leaving a quadrilateral that is cut into two triangles along
    // the line from iM to l.
    const FloatingVertex iM = Cut(t, m), iL = Cut(t, l);
    ApplySumbergedTriangleForces(iM, m, l, n);
    ApplySumbergedTriangleForces(iL, iM, l, n);
  }
}

void FloatingMesh::ApplySumbergedTriangleForces(const FloatingVertex& t, const FloatingVertex& m,
                                                const FloatingVertex& l, const engine::Vector3& n) {
  // The top edge is already level, as it is for pieces cut at the surface, so no split is needed.
  if (m.depth == t.depth || t.depth == l.depth) {
    Hydrostatic(t, m, l, n);
    Hydrodynamic(m, l, t, n);
  } else if (m.depth != l.depth) {
    // Split at the middle vertex's depth into two pieces, each with a level edge m-P.
    const FloatingVertex p = Along(l, t, (m.depth - l.depth) / (t.depth - l.depth), m.depth);
    // With depths 0.2, 0.5 and 1.1, P lies two thirds of the way from l to t. The upper piece has
    // its apex at t, the lower one at l.
    Hydrostatic(m, p, t, n);
    Hydrodynamic(m, p, t, n);
    Hydrostatic(p, m, l, n);
    Hydrodynamic(m, l, p, n);
  } else {
    Hydrostatic(m, l, t, n);
    Hydrodynamic(m, l, t, n);
  }
}

void FloatingMesh::Hydrostatic(const FloatingVertex& a, const FloatingVertex& b, const FloatingVertex& c,
                               const engine::Vector3& n) {
  const engine::Vector3 mid = (a.pos + b.pos) * 0.5f;
  const engine::Vector3 ab = b.pos - a.pos;
  const float w = ab.Magnitude();
  // w, h and F all serve as divisors below, so slivers under a millimetre and negligible forces
  // end here.
  if (w < 0.001f) return;
  const float h = engine::Vector3::Cross(c.pos - a.pos, ab).Magnitude() / w;
  if (h < 0.001f) return;
  const float rg = density * kGravity;
  // Pressure integrated over the piece, from its own width and height; `n` supplies only the
  // direction.
  const float F = rg * h * w * (c.depth / 2 + (a.depth - c.depth) / 3);
  if (F < 0.0001f) return;
  // Centre of pressure as a fraction of the way from apex to level edge: 2/3, the centroid, at
  // uniform depth, and 3/4 when the apex is at the surface.
  const float k = (c.depth / 3 + (a.depth - c.depth) / 4) * h * h * w * rg / F / h;
  AddForceAtPosition(n.Normalized() * -F, c.pos + (mid - c.pos) * k, false);
}

void FloatingMesh::Hydrodynamic(const FloatingVertex& a, const FloatingVertex& b, const FloatingVertex& c,
                                const engine::Vector3& n) {
  if (!body) return;
  const float A = n.Magnitude();
  // Written as a negation so that a NaN area is rejected too.
  if (!(A > 0)) return;
  const engine::Vector3 unit = n / A;
  for (const FloatingVertex* v : {&a, &b, &c}) Hydrodynamic(*v, A / 3, unit);
}

void FloatingMesh::Hydrodynamic(const FloatingVertex& v, float surface, const engine::Vector3& normal) {
  if (!body) return;
  if (showDebug) engine::Log::Info(GetObject().Name() + " Private Hydro dynamic ");
  const float s = v.velocity.Magnitude();
  const engine::Vector3 dir = s > 0 ? v.velocity / s : engine::Vector3::zero();
  const engine::Vector3 push = bendWind > 0 ? (normal - dir * bendWind).Normalized() : normal;
  float cos = engine::Vector3::Dot(normal, dir);
  float magnitude;
  // The face moves into the water, so pressure pushes against its normal. With the default
  // factors, an area of 0.5 at 2 m/s head on gives 0.5 * (2 * 20 + 4 * 10) = 40, applied with a
  // minus sign.
  if (cos > 0) {
    if (falloffPower != 1) cos = std::pow(cos, falloffPower);
    magnitude = -surface * (s * pressureLinear + s * s * pressureSquare) * cos;
  } else {
    // The sign is turned before the power, as a negative base with a fractional exponent gives
    // NaN. A vertex at rest relative to the water also lands here and gets zero force.
    float c = -cos;
    if (falloffPower != 1) c = std::pow(c, falloffPower);
    magnitude = surface * (s * suctionLinear + s * s * suctionSquare) * c;
  }
  AddForceAtPosition(push * magnitude, v.pos, true);
}

void FloatingMesh::AddForceAtPosition(const engine::Vector3& force, const engine::Vector3& pos, bool isDynamic) {
  resultantMoment = resultantMoment + engine::Vector3::Cross(pos - center, force);
  resultantForce = resultantForce + force;
  // The torque starts again from zero for the forces that follow. A NaN in the force sum is left
  // in place and caught in ApplyForces.
  if (IsNaN(resultantMoment)) {
    if (showDebug) engine::Log::Info(GetObject().Name() + " resultantMoment is NaN ");
    resultantMoment = engine::Vector3::zero();
  } else if (!isDynamic) {
    resultantStaticForce = resultantStaticForce + force;
  }
}
