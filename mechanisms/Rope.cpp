/*
 * Builds a chain of jointed bodies along the handle path and carries its pose between three forms:
 * live bodies, a cached local pose and a quantised stream. OnActivated makes the bones once and
 * then stores the finished pose in originalState; a reset plays it back through ApplyState, the
 * same route a received state takes. For drawing, ReadData copies the bones into bonePos, boneRot
 * and the axis arrays, and GetPoint reads those arrays, so ReadData has to run first. The state
 * and delta methods share one order: the start point, then StateSegments() differences.
 */
#include "mechanisms/Rope.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "mechanisms/RopeBoneJoint.h"
#include "multiplayer/NetBodySleep.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetStream.h"

using engine::Quaternion;
using engine::Vector3;
using Multiplayer::NetStream;

namespace {

// A zero direction, as between two coinciding handles, gives no axis to look along, so it yields
// identity.
Quaternion Look(const Vector3& dir, const Vector3& up = Vector3::up()) {
  if (dir.SqrMagnitude() == 0.0f) return Quaternion::identity();
  return Quaternion::LookRotation(dir, up);
}

// Holds a point on the bone's own Z axis, anchorZ from its centre, and leaves the angular motions
// to the caller. With auto-configuration off, the caller must also set the connected anchor: in
// the connected body's space, or in world space when no body is connected.
engine::ConfigurableJoint& AddPin(engine::Object& bone, float anchorZ) {
  auto& j = bone.AddComponent<engine::ConfigurableJoint>();
  j.SetXMotion(engine::JointMotion::Locked);
  j.SetYMotion(engine::JointMotion::Locked);
  j.SetZMotion(engine::JointMotion::Locked);
  j.SetProjectionMode(engine::JointProjection::PositionAndRotation);
  j.SetProjectionDistance(0.02f);
  j.SetAnchor(Vector3(0, 0, anchorZ));
  j.SetAutoConfigureConnectedAnchor(false);
  return j;
}

}  // namespace

Rope::~Rope() {
  // Clearing the pointer after Release, here and in OnDestroyed, keeps the stream from being
  // released twice when both run.
  if (originalState) originalState->Release();
  originalState = nullptr;
}

void Rope::SetRigidSegments(int n) {
  if (initialized) return;
  // At least one bone, because OnActivated divides the path length by this number.
  rigidSegments = std::max(1, n);
}

void Rope::Debug(const char* label) const {
  // The label is appended straight to the object's name, hence the leading space in the callers'
  // texts.
  if (showDebug) engine::Log::Info(GetObject().Name() + label);
}

std::vector<Vector3> Rope::GetHandlePositions() {
  Debug(" Get Handle positions ");
  std::vector<Vector3> out;
  out.reserve(handles.size());
  // Handles whose object is gone are skipped, so the path can have fewer points than there are
  // handles.
  for (const engine::Ref<engine::Object>& h : handles)
    if (engine::Object* o = h.Get()) out.push_back(o->GetTransform().Position());
  return out;
}

// Null for an index out of range as well as for a lost bone, so callers may ask for bone 0 before
// anything is built.
engine::RigidBody* Rope::BoneBody(int i) const {
  if (i < 0 || i >= BoneCount()) return nullptr;
  engine::Object* o = bones[static_cast<size_t>(i)].Get();
  return o ? o->GetComponent<engine::RigidBody>() : nullptr;
}

// Must give the same number on both ends of a stream. A rope activated with a single live handle
// has no bones, yet still counts rigidSegments vectors.
int Rope::StateSegments() const { return initialized && !bones.empty() ? BoneCount() : rigidSegments; }

void Rope::OnActivated() {
  if (initialized) return;
  // Set before the path is checked: with fewer than two points the rope stays without bones, mesh
  // or stored state, and later activations do not try again.
  initialized = true;
  Debug(" Build ");
  if (!GetObject().GetComponent<Multiplayer::NetIdentity>()) engine::Log::Error("Missing NetIdentity", GetObject().Name());
  const std::vector<Vector3> path = GetHandlePositions();
  if (path.size() < 2) return;

  const int n = rigidSegments;
  float length = 0.0f;
  for (size_t i = 1; i < path.size(); ++i) length += Vector3::Distance(path[i - 1], path[i]);
  // lengthMultiplier adds slack or tension: a path of 10 with 10 bones and a multiplier of 1.2
  // gives bones of 1.2, although their centres are still placed 1 apart below.
  boneLen = length * lengthMultiplier / static_cast<float>(n);
  bones.assign(static_cast<size_t>(n), {});
  boneSleep.clear();
  boneSleep.resize(static_cast<size_t>(n));
  boneRight.assign(static_cast<size_t>(n), Vector3::zero());
  boneUp.assign(static_cast<size_t>(n), Vector3::zero());
  boneForward.assign(static_cast<size_t>(n), Vector3::zero());
  originalPositions.assign(static_cast<size_t>(n), Vector3::zero());

  const Vector3 s = path.front(), e = path.back();
  const Vector3 step = (e - s) / static_cast<float>(n);
  const Quaternion r0 = Look(step);
  engine::Engine& eng = engine::Engine::Instance();
  // The bones first line up straight between the first and last path points with one shared
  // rotation, so each joint is created between aligned bones. Only after this loop are they bent
  // onto the path.
  for (int i = 0; i < n; ++i) {
    engine::Object& bone = eng.CreateObject("bone" + std::to_string(i));
    bone.SetParent(&GetObject(), true);
    const Vector3 at = s + step * (static_cast<float>(i) + 0.5f);
    bone.GetTransform().SetPositionAndRotation(at, r0);
    originalPositions[static_cast<size_t>(i)] = at;
    bone.SetTag(kBoneTag);
    bone.SetLayer(kBoneLayer);
    bones[static_cast<size_t>(i)] = &bone;

    auto& body = bone.AddComponent<engine::RigidBody>();
    body.SetMass(segmentMass);
    body.SetDrag(0.1f);
    body.SetAngularDrag(0.1f);
    if (freezeLastSegmentRotation && i == n - 1) body.SetConstraints(body.Constraints() | engine::kFreezeRotationZ);

    auto& capsule = bone.AddComponent<engine::CapsuleCollider>();
    capsule.SetDirection(2);
    capsule.SetRadius(radius);
    // One radius more at each end than the bone itself, so neighbouring capsules overlap where
    // they are joined.
    capsule.SetHeight(boneLen + 2.0f * radius);
    if (ropeMaterial) capsule.SetSharedMaterial(ropeMaterial);

    if (i > 0) {
      // Bone i - 1 already has its body because the loop runs upwards. Bone 0 gets no joint here,
      // which leaves the start pin as its first one; RopeExtend relies on that.
      auto& j = AddRopeBoneJoint(bone, BoneBody(i - 1), boneLen);
      j.SetAngularXDrive({50.0f, 0.0f, 0.0f});
      j.SetAngularYZDrive({50.0f, 0.0f, 0.0f});
      j.SetProjectionMode(engine::JointProjection::PositionAndRotation);
      j.SetProjectionDistance(0.02f);
    }
    boneSleep[static_cast<size_t>(i)] = std::make_unique<Multiplayer::NetBodySleep>(body);
  }

  // Onto the path: bone centres at arc lengths (i + 0.5) x L / n from the start. A centre
  // exactly on a corner takes the following segment (r == 0 moves on).
  {
    const float spacing = length / static_cast<float>(n);
    // r is the distance left from the candidate to the end of the current segment; zero or less
    // means the candidate has passed it. It starts at minus half a spacing so that the first pass
    // enters segment 0 and puts bone 0 half a spacing in.
    float r = -spacing / 2.0f;
    size_t seg = 0;
    Vector3 candidate = s, d = Vector3::zero();
    Quaternion rot = r0;
    for (int i = 0; i < n; ++i) {
      // Example: segments of 3 and 1 with four bones give a spacing of 1. Bones 0 to 2 land at
      // 0.5, 1.5 and 2.5 on the first segment; r is then -0.5, so bone 3 goes 0.5 past the corner
      // along the second. The loop also steps over segments shorter than the overshoot.
      while (r <= 0.0f && seg + 1 < path.size()) {
        const Vector3 a = path[seg], delta = path[seg + 1] - path[seg];
        const float l = delta.Magnitude();
        d = l > 0.0f ? delta / l : Vector3::zero();
        candidate = a - d * r;
        rot = Look(d);
        r += l;
        ++seg;
      }
      bones[static_cast<size_t>(i)]->GetTransform().SetPositionAndRotation(candidate, rot);
      candidate = candidate + d * spacing;
      r -= spacing;
    }
  }

  if (fixStart) {
    Debug(" Fix Start ");
    // The anchor is the bone's outer end, while the connected anchor is the path's first point, so
    // the pin draws the one to the other even where the bone was not placed exactly there.
    auto& j = AddPin(*bones.front().Get(), -boneLen / 2.0f);
    if (fixStartDir) {
      j.SetAngularXMotion(engine::JointMotion::Locked);
      j.SetAngularYMotion(engine::JointMotion::Locked);
      j.SetAngularZMotion(engine::JointMotion::Locked);
    }
    if (engine::RigidBody* b = startBody.Get()) {
      j.SetConnectedBody(b);
      // Expressed in the body's own space, so the rope's start follows the body as it moves and
      // turns.
      j.SetConnectedAnchor(b->GetTransform().InverseTransformPoint(s));
    } else {
      j.SetConnectedAnchor(s);
    }
  }
  if (fixEnd) {
    Debug(" Fix End ");
    auto& j = AddPin(*bones.back().Get(), boneLen / 2.0f);
    if (fixEndDir) {
      j.SetAngularXMotion(engine::JointMotion::Locked);
      j.SetAngularYMotion(engine::JointMotion::Locked);
      j.SetAngularZMotion(engine::JointMotion::Locked);
    }
    if (engine::RigidBody* b = endBody.Get()) {
      j.SetConnectedBody(b);
      j.SetConnectedAnchor(b->GetTransform().InverseTransformPoint(e));
    } else {
      j.SetConnectedAnchor(e);
    }
  }

  engine::Transform& self = GetTransform();
  // A stored pose counts only if both arrays have one entry per bone. Otherwise they are just
  // sized here, for ReadData to fill, and the bones stay on the path.
  if (bonePos.size() != static_cast<size_t>(n) || boneRot.size() != static_cast<size_t>(n)) {
    bonePos.assign(static_cast<size_t>(n), Vector3::zero());
    boneRot.assign(static_cast<size_t>(n), Vector3::zero());
  } else {
    for (int i = 0; i < n; ++i)
      bones[static_cast<size_t>(i)]->GetTransform().SetPositionAndRotation(
          self.TransformPoint(bonePos[static_cast<size_t>(i)]), self.Rotation() * Quaternion::Euler(boneRot[static_cast<size_t>(i)]));
  }

  RopeRender::OnActivated();
  // Collected last, so that the reset pose includes a stored pose applied above.
  originalState = NetStream::AllocStream(0);
  CollectState(*originalState);
}

void Rope::ReadData() {
  if (bones.empty()) return;
  engine::Transform& self = GetTransform();
  const Quaternion inv = Quaternion::Inverse(self.Rotation());
  for (size_t i = 0; i < bones.size(); ++i) {
    engine::Object* b = bones[i].Get();
    // A lost bone keeps its last cached pose, so the indices of the others do not shift.
    if (!b) continue;
    const Quaternion q = inv * b->GetTransform().Rotation();
    bonePos[i] = self.InverseTransformPoint(b->GetTransform().Position());
    boneRot[i] = q.EulerAngles();
    boneForward[i] = q * Vector3::forward();
    boneUp[i] = q * Vector3::up();
    boneRight[i] = q * Vector3::right();
  }
}

void Rope::GetPoint(float dist, Vector3& pos, Vector3& normal, Vector3& binormal) {
  const int n = BoneCount();
  if (n == 0 || bonePos.size() < static_cast<size_t>(n) || boneForward.size() < static_cast<size_t>(n)) {
    pos = normal = binormal = Vector3::zero();
    return;
  }
  // Maps 0..1 along the rope to bone units in which bone centres sit at whole numbers. With 10
  // bones, 0.5 gives x = 4.5: a = 4 and t = 0.5, halfway between bones 4 and 5.
  const float x = static_cast<float>(n) * dist - 0.5f;
  const int a = static_cast<int>(std::floor(x));
  const float t = x - static_cast<float>(a);
  // Before the first centre there is no pair to blend, so the point runs straight along bone 0. At
  // dist 0, x = -0.5 gives a = -1 and t = 0.5, hence half a bone length back from the centre: the
  // rope's very start.
  if (a <= -1) {
    pos = bonePos[0] + boneForward[0] * (boneLen * (t - 1.0f));
    normal = boneRight[0];
    binormal = boneUp[0];
    return;
  }
  if (a >= n - 1) {
    const size_t l = static_cast<size_t>(n - 1);
    pos = bonePos[l] + boneForward[l] * (boneLen * t);
    normal = boneRight[l];
    binormal = boneUp[l];
    return;
  }
  const size_t b = static_cast<size_t>(a), c = static_cast<size_t>(a + 1);
  const float t2 = t * t, t3 = t2 * t;
  // Cubic Hermite weights: the curve passes through both bone centres and leaves each along that
  // bone's forward axis, scaled by boneLen. At t = 0.5 they are 0.5, 0.125, 0.5 and -0.125.
  const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = 3 * t2 - 2 * t3, h11 = t3 - t2;
  pos = bonePos[b] * h00 + boneForward[b] * (boneLen * h10) + bonePos[c] * h01 + boneForward[c] * (boneLen * h11);
  normal = boneRight[b] * h00 + boneRight[c] * h01;
  binormal = boneUp[b] * h00 + boneUp[c] * h01;
}

void Rope::CheckDirty() {
  engine::RigidBody* b = BoneBody(0);
  // Bone 0 alone decides here. Bones moved by a received state are flagged in ApplyChain instead,
  // which also covers kinematic ones.
  if (b && !b->IsSleeping() && !b->IsKinematic()) isDirty = true;
}

void Rope::PhysicsTick() {
  for (auto& s : boneSleep)
    if (s) s->HandleSleep();
}

void Rope::OnDestroyed() {
  Debug(" Destroy ");
  if (originalState) originalState->Release();
  originalState = nullptr;
}

void Rope::CollectState(NetStream& stream) {
  Debug(" Collect State ");
  const int n = StateSegments();
  const bool built = !bones.empty();
  Vector3 prev = Vector3::zero();
  if (built && bones.front().Get()) prev = bones.front()->GetTransform().TransformPoint(Vector3(0, 0, -boneLen / 2.0f));
  posEncoder.CollectState(stream, prev);
  // Continue from the value the reader will decode rather than the exact one, so both sides add
  // the differences to the same point.
  prev = posEncoder.Dequantize(posEncoder.Quantize(prev));
  for (int i = 0; i < n; ++i) {
    engine::Object* b = built ? bones[static_cast<size_t>(i)].Get() : nullptr;
    // A rope without bones sends a chain of zero steps: the layout stays n + 1 vectors.
    const Vector3 end = b ? b->GetTransform().TransformPoint(Vector3(0, 0, boneLen / 2.0f)) : prev;
    const Vector3 d = end - prev;
    diffEncoder.CollectState(stream, d);
    prev = prev + diffEncoder.Dequantize(diffEncoder.Quantize(d));
  }
}

template <typename Next>
void Rope::ApplyChain(Next&& next) {
  const int n = StateSegments();
  // Every vector is read whatever the rope's state, so the stream stays aligned for the
  // identities after it.
  Vector3 s = next(true);
  std::vector<Vector3> ends(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) ends[static_cast<size_t>(i)] = next(false);
  if (!IsActiveAndEnabled() || bones.empty()) return;
  // Each bone takes the up axis of the one before it (already placed in this pass); the first,
  // the world's.
  Vector3 up = Vector3::up();
  for (int i = 0; i < n; ++i) {
    const Vector3 e = s + ends[static_cast<size_t>(i)];
    engine::Object* b = bones[static_cast<size_t>(i)].Get();
    if (!b) {
      // The chain still advances past a lost bone, or all later bones would be shifted by its
      // length.
      s = e;
      continue;
    }
    // Only bone ends are transmitted: the centre is their midpoint and the forward axis their
    // direction. Twist about the rope is not in the state, so it is rebuilt from the previous
    // bone's up axis.
    const Vector3 centre = (s + e) / 2.0f;
    const Quaternion rot = Look(e - s, up);
    engine::Transform& t = b->GetTransform();
    // Writing only real changes keeps an unchanged state from marking the mesh for a rebuild.
    if (t.Position() != centre) {
      t.SetPosition(centre);
      isDirty = true;
    }
    if (t.Rotation().EulerAngles() != rot.EulerAngles()) {
      t.SetRotation(rot);
      isDirty = true;
    }
    up = t.Up();
    s = e;
  }
}

void Rope::ApplyState(NetStream& stream) {
  Debug(" Apply State ");
  ApplyChain([&](bool first) { return first ? posEncoder.ApplyState(stream) : diffEncoder.ApplyState(stream); });
}

void Rope::ApplyLerpedState(NetStream& state0, NetStream& state1, float mix) {
  Debug(" Apply Lerped State ");
  ApplyChain([&](bool first) {
    return first ? posEncoder.ApplyLerpedState(state0, state1, mix) : diffEncoder.ApplyLerpedState(state0, state1, mix);
  });
}

void Rope::CalculateDelta(NetStream* state0, NetStream& state1, NetStream& delta) {
  Debug(" Calculate Delta ");
  posEncoder.CalculateDelta(state0, state1, delta, true);
  // Same vector order and count as CollectState; AddDelta has to walk them identically, or each
  // later vector would be read from the wrong bits.
  for (int i = StateSegments(); i > 0; --i) diffEncoder.CalculateDelta(state0, state1, delta, true);
}

void Rope::AddDelta(NetStream* state0, NetStream& delta, NetStream& result) {
  Debug(" Add Delta ");
  posEncoder.AddDelta(state0, &delta, result, true);
  for (int i = StateSegments(); i > 0; --i) diffEncoder.AddDelta(state0, &delta, result, true);
}

int Rope::CalculateMaxDeltaSizeInBits() {
  Debug(" Calc Max Delta in Bits  ");
  // Each of the n + 1 vectors carries its changed bit before its delta.
  return 1 + posEncoder.CalculateMaxDeltaSizeInBits() + StateSegments() * (1 + diffEncoder.CalculateMaxDeltaSizeInBits());
}

void Rope::ResetState(int) {
  Debug(" Reset State ");
  if (originalState) {
    // Collecting the state, or an earlier reset, leaves the stream at its end, so it must be
    // rewound before reading.
    originalState->Seek(0);
    ApplyState(*originalState);
    for (int i = 0; i < BoneCount(); ++i)
      if (engine::RigidBody* b = BoneBody(i)) {
        b->SetVelocity(Vector3::zero());
        b->SetAngularVelocity(Vector3::zero());
      }
  }
  isDirty = true;
}

void Rope::Respawn(const Vector3& offset) {
  Debug(" Respawn ");
  // A virtual call: an extending rope also gets its control value back here. The shared offset
  // afterwards moves the chain without changing its shape.
  ResetState(0);
  for (auto& b : bones)
    if (engine::Object* o = b.Get()) o->GetTransform().SetPosition(o->GetTransform().Position() + offset);
  forceUpdate = true;
}
