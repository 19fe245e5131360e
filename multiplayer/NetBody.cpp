/*
 * Replicates the pose of one object: the simulating peer packs position and rotation into
 * quantised bits, and the receiving peers unpack them, blend between two states and move the
 * transform. Setup comes first, since it fixes the field widths and the base pose that the other
 * steps rely on; the entry points that read or write a stream therefore call it themselves. Values
 * on the wire are offsets from that base, so both peers need the same settings and the same
 * starting pose. Collecting, applying, CalculateDelta and AddDelta walk the fields in one order:
 * position, then either a quaternion or a single angle. Respawn places the body at its start pose,
 * moved by a checkpoint override if one applies, and PhysicsTick completes the reset over the
 * following ticks.
 */
#include "multiplayer/NetBody.h"

#include <algorithm>
#include <cmath>

#include "core/RespawnRoot.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "multiplayer/NetBodySleep.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetLevelHooks.h"
#include "multiplayer/NetPose.h"
#include "multiplayer/NetReplaySeam.h"
#include "multiplayer/NetSetActive.h"
#include "multiplayer/NetStateRun.h"
#include "multiplayer/NetStream.h"

namespace Multiplayer {

namespace {

// The error texts of both setters spell this limit out as 0..8, so the three change together.
constexpr int kMaxPrecision = 8;

// kDifferSq is compared with a squared length. A difference that is NaN compares false, so a NaN
// position is not written to the transform.
bool Differs(const engine::Vector3& a, const engine::Vector3& b) { return (a - b).SqrMagnitude() >= NetBody::kDifferSq; }

// Compares angle by angle. Two nearly equal rotations on either side of an angle's wrap-around
// count as different, which costs one extra write and nothing else.
bool Differs(const engine::Quaternion& a, const engine::Quaternion& b) {
  return (a.EulerAngles() - b.EulerAngles()).SqrMagnitude() >= NetBody::kDifferSq;
}

/// A received rotation put to unit length; null when it cannot be (nothing finite to keep).
bool Renormalise(engine::Quaternion& q) {
  // The finite test catches NaN and infinite components, the lower bound keeps the division from
  // blowing up. On false, q is left as it came.
  const float n = std::sqrt(engine::Quaternion::Dot(q, q));
  if (!std::isfinite(n) || n < 1e-6f) return false;
  q = {q.x / n, q.y / n, q.z / n, q.w / n};
  return true;
}

/// S(u, v, n): the unsigned angle from u to v in degrees, negative when cross(n, u) points away
/// from v.
float SignedAngle(const engine::Vector3& u, const engine::Vector3& v, const engine::Vector3& n) {
  // The angle itself has no sign; the side of v on which cross(n, u) lies supplies it. A dot
  // product of exactly zero counts as positive.
  const float a = engine::Vector3::Angle(u, v);
  return engine::Vector3::Dot(engine::Vector3::Cross(n, u), v) >= 0.0f ? a : -a;
}

}  // namespace

NetBody::NetBody() = default;
NetBody::~NetBody() = default;

// Setup adds this to the field widths once, so it has to be set before Setup runs, and alike on
// both peers, because the widths are not sent. A value out of range is logged and the old one
// stays.
void NetBody::SetPosPrecision(int bits) {
  if (bits < 0 || bits > kMaxPrecision) {
    engine::Log::Error("NetBody posPrecision " + std::to_string(bits) + " out of range 0..8");
    return;
  }
  posPrecision = bits;
}

// The same rule of timing as for the position; this value widens the quaternion fields and the
// fields of the Euler encoder.
void NetBody::SetRotPrecision(int bits) {
  if (bits < 0 || bits > kMaxPrecision) {
    engine::Log::Error("NetBody rotPrecision " + std::to_string(bits) + " out of range 0..8");
    return;
  }
  rotPrecision = bits;
}

engine::RigidBody* NetBody::RigidBody() const { return body_.Get(); }

// True for the modes that send a quaternion. The Euler modes send one angle instead, so at most
// one of this and SyncsEuler holds.
bool NetBody::SyncsWholeRotation() const {
  switch (syncRotation) {
    case NetBodySyncRotation::Absolute:
    case NetBodySyncRotation::World:
    case NetBodySyncRotation::Local:
    case NetBodySyncRotation::Relative:
      return true;
    default:
      return false;
  }
}

bool NetBody::SyncsEuler() const {
  return syncRotation == NetBodySyncRotation::EulerX || syncRotation == NetBodySyncRotation::EulerY ||
         syncRotation == NetBodySyncRotation::EulerZ;
}

// True when a delta opens with the one changed bit that position and quaternion share. An Euler
// angle is not covered by that bit.
bool NetBody::SyncsPoseBit() const { return syncPosition != NetBodySyncPosition::None || SyncsWholeRotation(); }

// ---- set-up -------------------------------------------------------------------------------------

void NetBody::Setup() {
  // The widths below are changed in place, so a second run would add the precision again: with
  // posPrecision 2, posfull would grow by 4 instead of 2. It would also take a moved pose as the
  // base.
  if (isStarted) return;
  isStarted = true;
  // Looked up on clients only. Where it is found, ApplyPosition leaves out its own visibility
  // update.
  if (NetGame::isClient) hasNetSetActive = GetObject().GetComponent<NetSetActive>() != nullptr;
  body_ = GetObject().GetComponent<engine::RigidBody>();
  // Remembers the level's own setting before SetMaster or a reset forces the body kinematic, so
  // that both can restore it.
  if (engine::RigidBody* b = body_.Get()) isKinematic = b->IsKinematic();
  // Offsets from a parent or another object get a range of 10 and six bits fewer than world
  // positions.
  if (syncPosition == NetBodySyncPosition::Local || syncPosition == NetBodySyncPosition::Relative) {
    posRange = 10.0f;
    posfull = static_cast<uint16_t>(posfull - 6);
  }
  // Zero means no override. Coming after the block above, an override also replaces the range of
  // 10.
  if (posRangeOverride != 0.0f) posRange = posRangeOverride;
  const auto pp = static_cast<uint16_t>(posPrecision), rp = static_cast<uint16_t>(rotPrecision);
  // Small, large and full widths grow together. One more bit halves the step, so a small delta
  // needs one more bit as well to cover the same distance as before.
  eulerEncoder.fullBits = static_cast<uint16_t>(eulerEncoder.fullBits + rp);
  eulerEncoder.deltaSmall = static_cast<uint16_t>(eulerEncoder.deltaSmall + rp);
  eulerEncoder.deltaLarge = static_cast<uint16_t>(eulerEncoder.deltaLarge + rp);
  possmall = static_cast<uint16_t>(possmall + pp);
  poslarge = static_cast<uint16_t>(poslarge + pp);
  posfull = static_cast<uint16_t>(posfull + pp);
  rotfull = static_cast<uint16_t>(rotfull + rp);
  rotsmall = static_cast<uint16_t>(rotsmall + rp);
  rotlarge = static_cast<uint16_t>(rotlarge + rp);

  const engine::Transform& t = GetTransform();
  // The world pose, whatever the sync mode: Respawn starts from it, while the base pose below
  // serves the wire.
  startPos = t.Position();
  startRot = t.Rotation();
  const engine::Object* rel = relativeTo.Get();
  // Each base must mirror what CollectPosition subtracts and ApplyPosition adds. With a base of
  // (3, 0, 0), an object at (5, 0, 0) sends (2, 0, 0).
  switch (syncPosition) {
    case NetBodySyncPosition::Absolute: basePos = engine::Vector3::zero(); break;
    case NetBodySyncPosition::Relative:
      basePos = t.Position() - (rel ? rel->GetTransform().Position() : engine::Vector3::zero());
      break;
    case NetBodySyncPosition::Local: basePos = t.LocalPosition(); break;
    default: basePos = t.Position(); break;
  }
  switch (syncRotation) {
    case NetBodySyncRotation::Absolute: baseRot = engine::Quaternion::identity(); break;
    case NetBodySyncRotation::Local:
    case NetBodySyncRotation::EulerX:
    case NetBodySyncRotation::EulerY:
    case NetBodySyncRotation::EulerZ: baseRot = t.LocalRotation(); break;
    case NetBodySyncRotation::Relative:
      // The rotation as seen from the other object, so that CollectRotation yields identity as
      // long as the two keep their starting relation. Without such an object, identity stands in
      // for its rotation.
      baseRot = engine::Quaternion::Inverse(rel ? rel->GetTransform().Rotation() : engine::Quaternion::identity()) * t.Rotation();
      break;
    default: baseRot = t.Rotation(); break;
  }
  baseRotInv = engine::Quaternion::Inverse(baseRot);
  // These two stand for a missing base state in CalculateDelta and AddDelta. They are quantised
  // only here, once the range and the widths are final.
  zero = NetVector3::Quantize(engine::Vector3::zero(), posRange, posfull);
  identity = NetQuaternion::Quantize(engine::Quaternion::identity(), rotfull);
  if (!disableSleep && body_.Get()) sleep_ = std::make_unique<NetBodySleep>(*body_.Get());
}

void NetBody::OnFirstFrame() { Setup(); }

void NetBody::StartNetwork(NetIdentity&) { Setup(); }

// Setup has to come first, because it reads the kinematic flag that the next line may overwrite. A
// peer that only shows received states keeps the body kinematic, so that physics does not move it
// away from them.
void NetBody::SetMaster(bool isMaster) {
  Setup();
  if (engine::RigidBody* b = body_.Get()) b->SetIsKinematic(isMaster ? isKinematic : true);
}

// ---- collecting -----------------------------------------------------------------------------------

engine::Vector3 NetBody::CollectPosition() const {
  const engine::Transform& t = GetTransform();
  if (syncPosition == NetBodySyncPosition::Relative) {
    const engine::Object* rel = relativeTo.Get();
    return (t.Position() - (rel ? rel->GetTransform().Position() : engine::Vector3::zero())) - basePos;
  }
  return (syncPosition == NetBodySyncPosition::Local ? t.LocalPosition() : t.Position()) - basePos;
}

engine::Quaternion NetBody::CollectRotation() const {
  const engine::Transform& t = GetTransform();
  if (syncRotation == NetBodySyncRotation::Relative) {
    const engine::Object* rel = relativeTo.Get();
    return baseRotInv * engine::Quaternion::Inverse(rel ? rel->GetTransform().Rotation() : engine::Quaternion::identity()) *
           t.Rotation();
  }
  // ApplyRotation multiplies by baseRot on the left, which cancels baseRotInv here. The order of
  // the factors matters, as rotations do not commute.
  return baseRotInv * (syncRotation == NetBodySyncRotation::Local ? t.LocalRotation() : t.Rotation());
}

// Measures the twist about one local axis by turning a vector perpendicular to it. For EulerX at
// 30 degrees from the base, up turns towards forward, SignedAngle back to up gives -30, and the
// minus sign returns 30. Tilt about the other axes is not sent.
float NetBody::CollectEuler() const {
  const engine::Quaternion q = baseRotInv * GetTransform().LocalRotation();
  const engine::Vector3 right = engine::Vector3::right(), up = engine::Vector3::up(), forward = engine::Vector3::forward();
  engine::Vector3 a = up, r = up, n = right;
  if (syncRotation == NetBodySyncRotation::EulerY) a = r = forward, n = up;
  if (syncRotation == NetBodySyncRotation::EulerZ) a = r = right, n = forward;
  return -SignedAngle(q * a, r, n);
}

engine::Vector3 NetBody::SentPosition() {
  const engine::Vector3 p = CollectPosition();
  // A body that has moved less than one quantisation step on every axis since the pose it last
  // sent sends that pose again: its sway, or a resting body's last-bit jitter, costs the one
  // unchanged bit instead of a delta every step.
  const float step = posRange / std::ldexp(1.0f, posfull - 1);
  // Measured from the held pose, not from the previous call, so slow drift still gets through:
  // with a step of 0.1, a body creeping 0.04 per call is sent anew on the third, at 0.12.
  const engine::Vector3 d = p - heldPos_;
  // The test is written as a negation so that a NaN difference replaces the held pose. A NaN once
  // held is thus dropped at the next call instead of sticking.
  if (!(hasHeldPos_ && std::fabs(d.x) < step && std::fabs(d.y) < step && std::fabs(d.z) < step)) {
    heldPos_ = p;
    hasHeldPos_ = true;
  }
  return heldPos_;
}

engine::Quaternion NetBody::SentRotation() {
  engine::Quaternion q = CollectRotation();
  // The same for the rotation's components (q and -q are one rotation: compared the same way
  // round).
  if (engine::Quaternion::Dot(q, heldRot_) < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
  // The size of one quantisation step of a quaternion component at full width.
  const float step = NetQuaternion::quatrange / std::ldexp(1.0f, rotfull - 1);
  if (!(hasHeldRot_ && std::fabs(q.x - heldRot_.x) < step && std::fabs(q.y - heldRot_.y) < step &&
        std::fabs(q.z - heldRot_.z) < step && std::fabs(q.w - heldRot_.w) < step)) {
    // Read afresh because q may have been negated for the comparison; the held value keeps the
    // sign the transform gave.
    heldRot_ = CollectRotation();
    hasHeldRot_ = true;
  }
  return heldRot_;
}

// No header separates the fields, so their order and widths here are the format that the apply and
// delta methods read back.
void NetBody::CollectState(NetStream& stream) {
  Setup();
  if (syncPosition != NetBodySyncPosition::None) NetVector3::Quantize(SentPosition(), posRange, posfull).Write(stream);
  if (SyncsWholeRotation()) {
    collectedRot = NetQuaternion::Quantize(SentRotation(), rotfull);
    collectedRot.Write(stream);
  } else if (SyncsEuler()) {
    collectedEuler = CollectEuler();
    eulerEncoder.CollectState(stream, collectedEuler);
  }
}

void NetBody::CollectStateInto(NetStreamWriter& writer) {
  Setup();
  // The shortcut for position plus quaternion; it has to yield the same bits as the field-by-field
  // path below.
  if (SyncsWholePose()) {
    // Both fields packed, then written by one store.
    collectedRot = CollectPoseState(writer, SentPosition(), posRange, posfull, SentRotation(), rotfull);
    return;
  }
  if (syncPosition != NetBodySyncPosition::None) NetVector3::QuantizeInto(writer, SentPosition(), posRange, posfull);
  if (SyncsWholeRotation()) {
    collectedRot = NetQuaternion::QuantizeInto(writer, SentRotation(), rotfull);
  } else if (SyncsEuler()) {
    collectedEuler = CollectEuler();
    eulerEncoder.CollectState(writer, collectedEuler);
  }
}

// Hands over the values instead of writing them, and updates the held pose just as collecting
// does. On false, `pose` is untouched and the caller has to collect this body another way.
bool NetBody::PoseState(NetPoseSource& pose) {
  Setup();
  if (!SyncsWholePose()) return false;
  pose.Set(SentPosition(), SentRotation(), posRange, posfull, rotfull);
  return true;
}

NetIdentity* const* NetBody::CollectStateRun(NetStreamWriter& writer, NetIdentity* const* first, NetIdentity* const* end) {
  return CollectStateRunOf<NetBody>(writer, first, end);
}

// ---- applying -------------------------------------------------------------------------------------

void NetBody::ApplyPosition(const engine::Vector3& target) {
  engine::Vector3 p = target + basePos;
  // Smoothing comes before the other object's position is added, so it acts on the offset and does
  // not make the body lag behind a moving carrier. The filter is created on first use.
  if (smooth) {
    if (!smoothPos_) smoothPos_ = std::make_unique<SmoothVector3>();
    p = smoothPos_->Next(p);
  }
  engine::Transform& t = GetTransform();
  if (syncPosition == NetBodySyncPosition::Relative) {
    if (const engine::Object* rel = relativeTo.Get()) p = p + rel->GetTransform().Position();
    if (Differs(t.Position(), p)) t.SetPosition(p);
  } else if (syncPosition == NetBodySyncPosition::Local) {
    if (Differs(t.LocalPosition(), p)) t.SetLocalPosition(p);
  } else if (Differs(t.Position(), p)) {
    t.SetPosition(p);
  }
  // Comes after the move because visibility depends on the new height.
  if (!hasNetSetActive) UpdateVisibility();
}

void NetBody::ApplyRotation(const engine::Quaternion& target) {
  engine::Quaternion r = baseRot * target;
  // Whatever arrived, physics is handed a unit rotation or nothing.
  if (!Renormalise(r)) return;
  // Smoothing can return a rotation that is no longer of unit length, hence the second
  // normalisation. If it fails, the transform keeps its last rotation.
  if (smooth) {
    if (!smoothRot_) smoothRot_ = std::make_unique<SmoothQuaternion>();
    r = smoothRot_->Next(r);
    if (!Renormalise(r)) return;
  }
  engine::Transform& t = GetTransform();
  if (syncRotation == NetBodySyncRotation::Relative) {
    // Multiplied on the left, opposite to the inverse taken in CollectRotation. If the other
    // object is gone, r is applied as a world rotation.
    if (const engine::Object* rel = relativeTo.Get()) r = rel->GetTransform().Rotation() * r;
    if (Differs(t.Rotation(), r)) t.SetRotation(r);
  } else if (syncRotation == NetBodySyncRotation::Local) {
    if (Differs(t.LocalRotation(), r)) t.SetLocalRotation(r);
  } else if (Differs(t.Rotation(), r)) {
    t.SetRotation(r);
  }
}

// Has to name the same axis that CollectEuler uses as its normal for each mode.
engine::Vector3 NetBody::EulerAxis() const {
  if (syncRotation == NetBodySyncRotation::EulerY) return engine::Vector3::up();
  if (syncRotation == NetBodySyncRotation::EulerZ) return engine::Vector3::forward();
  return engine::Vector3::right();
}

// The angle is recorded even when it is not finite, but then the transform stays as it is. The
// local rotation is rebuilt from the base, so tilt about other axes is lost.
void NetBody::ApplyEuler(float angle) {
  appliedEuler = angle;
  if (!std::isfinite(angle)) return;
  const engine::Quaternion r = baseRot * engine::Quaternion::AngleAxis(angle, EulerAxis());
  if (Differs(GetTransform().LocalRotation(), r)) GetTransform().SetLocalRotation(r);
}

// The pose has just been dictated from outside, so speed left over from earlier motion must not
// carry the body on from it.
void NetBody::ZeroVelocities() {
  engine::RigidBody* b = body_.Get();
  if (!b) return;
  b->SetVelocity(engine::Vector3::zero());
  b->SetAngularVelocity(engine::Vector3::zero());
}

void NetBody::ApplyState(NetStream& state) {
  Setup();
  // A field is read before its value is judged, so a rotation that ApplyRotation refuses still
  // moves the cursor on to the next behaviour's bits.
  if (syncPosition != NetBodySyncPosition::None) ApplyPosition(NetVector3::Read(state, posfull).Dequantize(posRange));
  if (SyncsWholeRotation()) {
    appliedRot = NetQuaternion::Read(state, rotfull);
    ApplyRotation(appliedRot.Dequantize());
  } else if (SyncsEuler()) {
    ApplyEuler(eulerEncoder.ApplyState(state));
  }
  ZeroVelocities();
}

void NetBody::ApplyLerpedState(NetStream& state0, NetStream& state1, float mix) {
  Setup();
  if (syncPosition != NetBodySyncPosition::None) {
    const engine::Vector3 p0 = NetVector3::Read(state0, posfull).Dequantize(posRange);
    const engine::Vector3 p1 = NetVector3::Read(state1, posfull).Dequantize(posRange);
    // Beyond the jump distance the newer position is shown at once, whatever `mix` is, so that a
    // teleport or respawn does not appear as a fast slide.
    ApplyPosition((p1 - p0).SqrMagnitude() > kJumpDistanceSq ? p1 : engine::Vector3::Lerp(p0, p1, mix));
  }
  if (SyncsWholeRotation()) {
    const NetQuaternion q0 = NetQuaternion::Read(state0, rotfull);
    // appliedRot keeps the newer received state, not the blend that is shown.
    appliedRot = NetQuaternion::Read(state1, rotfull);
    ApplyRotation(engine::Quaternion::Slerp(q0.Dequantize(), appliedRot.Dequantize(), mix));
  } else if (SyncsEuler()) {
    ApplyEuler(eulerEncoder.ApplyLerpedState(state0, state1, mix));
  }
  ZeroVelocities();
}

// ---- deltas ----------------------------------------------------------------------------------------

void NetBody::CalculateDelta(NetStream* state0, NetStream& state1, NetStream& delta) {
  Setup();
  const bool pos = syncPosition != NetBodySyncPosition::None, rot = SyncsWholeRotation();
  if (pos || rot) {
    // Without a base state the start pose is the base, so a body still at it costs one bit.
    NetVector3 p0 = zero, p1;
    NetQuaternion q0 = identity, q1;
    if (pos) {
      if (state0) p0 = NetVector3::Read(*state0, posfull);
      p1 = NetVector3::Read(state1, posfull);
    }
    if (rot) {
      if (state0) q0 = NetQuaternion::Read(*state0, rotfull);
      q1 = NetQuaternion::Read(state1, rotfull);
    }
    // One bit covers both fields: when only the rotation changed, a position delta is written too,
    // and AddDelta relies on finding it.
    const bool changed = (pos && !(p0 == p1)) || (rot && !(q0 == q1));
    delta.Write(changed);
    if (changed) {
      if (pos) NetVector3::Delta(p0, p1, poslarge).Write(delta, possmall, poslarge, posfull);
      if (rot) NetQuaternion::Delta(q0, q1, rotlarge).Write(delta, rotsmall, rotlarge, rotfull);
    }
  }
  // The angle follows outside the shared bit, with a layout of the encoder's own.
  if (SyncsEuler()) eulerEncoder.CalculateDelta(state0, state1, delta);
}

void NetBody::AddDelta(NetStream* state0, NetStream& delta, NetStream& result) {
  Setup();
  const bool pos = syncPosition != NetBodySyncPosition::None, rot = SyncsWholeRotation();
  if (pos || rot) {
    NetVector3 p = zero;
    NetQuaternion q = identity;
    if (pos && state0) p = NetVector3::Read(*state0, posfull);
    if (rot && state0) q = NetQuaternion::Read(*state0, rotfull);
    // A false bit means no pose deltas follow, and the base goes into the result as it is.
    if (delta.ReadBool()) {
      if (pos) p = NetVector3::AddDelta(p, NetVector3Delta::Read(delta, possmall, poslarge, posfull));
      if (rot) q = NetQuaternion::AddDelta(q, NetQuaternionDelta::Read(delta, rotsmall, rotlarge, rotfull));
    }
    // Write(result) is given no width, so the full widths are set first; the result must read back
    // as a full state.
    p.bits = posfull;
    q.bits = rotfull;
    if (pos) p.Write(result);
    if (rot) q.Write(result);
  }
  if (SyncsEuler()) eulerEncoder.AddDelta(state0, &delta, result);
}

int NetBody::CalculateMaxDeltaSizeInBits() {
  Setup();
  int bits = 0;
  // An upper bound: the 1 is the changed bit, and both fields are counted even if only one is
  // synced.
  if (SyncsPoseBit())
    bits += 1 + NetVector3Delta::CalculateMaxDeltaSizeInBits(possmall, poslarge, posfull) +
            NetQuaternionDelta::CalculateMaxDeltaSizeInBits(rotsmall, rotlarge, rotfull);
  if (SyncsEuler()) bits += eulerEncoder.CalculateMaxDeltaSizeInBits();
  return bits;
}

// ---- diagnostics ---------------------------------------------------------------------------------

NetBody::Precision NetBody::CalculatePrecision() const {
  // Reported as the error of a part that is not synced.
  constexpr float kUnsynced = 0.003f;
  const bool local = syncPosition == NetBodySyncPosition::Local || syncPosition == NetBodySyncPosition::Relative;
  const float range = posRangeOverride != 0.0f ? posRangeOverride : (local ? 10.0f : posRange);
  // Adjusts for local modes and precision on its own, as Setup does, so the figures fit fields
  // that Setup has not yet altered.
  const int full = posfull - (local ? 6 : 0);
  Precision p{kUnsynced, 0.0f, kUnsynced};
  // A range of 10 with 12 bits in total gives 10 / 2048, about 0.005 units per step.
  if (syncPosition != NetBodySyncPosition::None) p.position = range / std::ldexp(1.0f, full + posPrecision - 1);
  if (SyncsEuler()) p.rotationDegrees = 360.0f / std::ldexp(1.0f, eulerEncoder.fullBits + rotPrecision);
  else p.rotationDegrees = 81.0f / std::ldexp(1.0f, rotfull + rotPrecision - 2);
  if (syncRotation == NetBodySyncRotation::None) return p;
  const engine::Vector3 origin = GetTransform().Position();
  float furthest = 0.0f;
  for (engine::Collider* c : GetObject().GetComponentsInChildren<engine::Collider>(true)) {
    if (c->GetObject().GetComponentInParent<NetBody>(true) != this) continue;  // another body's part
    const engine::Bounds b = c->WorldBounds();
    for (int corner = 0; corner < 8; ++corner) {
      // The three low bits of `corner` pick the signs: 5 is binary 101, giving +x, -y, +z.
      const engine::Vector3 e{corner & 1 ? b.extents.x : -b.extents.x, corner & 2 ? b.extents.y : -b.extents.y,
                              corner & 4 ? b.extents.z : -b.extents.z};
      furthest = std::max(furthest, (b.center + e - origin).Magnitude());
    }
  }
  // The factor turns degrees into radians. An error of 1 degree at a distance of 2 units shifts
  // that point by about 0.035.
  p.rotationAtFurthestPoint = std::sin(p.rotationDegrees * 0.017453292f) * furthest;
  return p;
}

// ---- respawn and visibility -----------------------------------------------------------------------

void NetBody::ResetState(int) { Respawn(engine::Vector3::zero()); }

void NetBody::Respawn() { Respawn(engine::Vector3(0.0f, respawnHeight, 0.0f)); }

// Kept as a component reference, so Respawn can skip one that is gone. An override that is not a
// component is ignored.
void NetBody::AddOverride(INetBodyOverride& o) {
  if (auto* c = dynamic_cast<engine::Component*>(&o)) overrides_.emplace_back(c);
}

void NetBody::Respawn(const engine::Vector3& offset) {
  // Clients and replays take their pose from recorded or received states, so a respawn there does
  // nothing.
  if (NetReplaySeam::isPlaying || NetGame::isClient) return;
  Setup();
  // Grabs are let go before the body jumps, not after.
  if (NetLevelHooks::releaseGrabs) NetLevelHooks::releaseGrabs(GetObject());
  engine::Vector3 p = startPos + offset;
  engine::Quaternion r = startRot;
  const INetBodyOverride* best = nullptr;
  // The checkpoint comes from the level hooks; the number passed to ResetState is not used.
  const int current = NetLevelHooks::CurrentCheckpoint();
  for (const auto& ref : overrides_) {
    const auto* o = dynamic_cast<const INetBodyOverride*>(ref.Get());
    if (!o) continue;
    const int n = o->OverrideCheckpoint();
    // The latest override not beyond the current checkpoint wins: with overrides for 2, 5 and 8 at
    // checkpoint 6, it is 5. Among equals the first one added stays.
    if (n <= current && (!best || n > best->OverrideCheckpoint())) best = o;
  }
  if (best) {
    // The offset is already part of p, so the override's matrix transforms it along with the start
    // position.
    p = best->InitialToNewLocationMatrix().MultiplyPoint3x4(p);
    r = best->InitialToNewLocationRotation() * r;
  }
  // The transform moves right away; the rigid body is settled by PhysicsTick, which counts this
  // down and needs the stored pose.
  mJustReset = kResetFramesToReset;
  mResetPosition = p;
  mResetRotation = r;
  GetTransform().SetPositionAndRotation(p, r);
  UpdateVisibility();
  if (!HasRespawnEvent()) engine::Log::Error("Null respawn event.", GetObject().Path());
  else m_respawnEvent.Invoke();
}

void NetBody::SetVisible(bool visible) {
  isVisible = visible;
  UpdateVisibility();
}

void NetBody::UpdateVisibility() {
  // Both conditions must hold, so a body hidden through SetVisible stays hidden after a respawn.
  // At exactly despawnHeight it counts as not visible.
  const bool visible = GetTransform().Position().y > despawnHeight && isVisible;
  if (visible != GetObject().ActiveSelf()) GetObject().SetActive(visible);
}

void NetBody::FallCheck() {
  if (!(GetTransform().Position().y < despawnHeight)) return;
  const engine::Vector3 offset(0.0f, respawnHeight, 0.0f);
  RespawnRoot* root = RespawnRoot::Above(GetObject());
  if (respawn) {
    if (root) root->Respawn(offset);  // the whole group comes back together
    else Respawn(offset);
  } else if (!root) {
    // With respawn off, a fallen body is deactivated, but one under a RespawnRoot is left alone.
    UpdateVisibility();
  }
}

void NetBody::PhysicsTick() {
  Setup();
  // Runs on one frame in kFallCheckFrames, and not at all without an engine instance.
  if (engine::Engine::HasInstance() && engine::Engine::Instance().FrameCount() % kFallCheckFrames == 0) FallCheck();
  if (mJustReset > 0) {
    const int was = mJustReset--;
    engine::RigidBody* b = body_.Get();
    // Only the first tick after a respawn does this: the body is held kinematic and at rest at the
    // reset pose, so the old motion cannot carry over.
    if (was == kResetFramesToReset && b) {
      b->SetIsKinematic(true);
      b->MovePosition(mResetPosition);
      b->MoveRotation(mResetRotation);
      b->GetTransform().SetPositionAndRotation(mResetPosition, mResetRotation);
      ZeroVelocities();
    }
    // The last tick hands the body back to physics, unless the level made it kinematic to begin
    // with.
    if (mJustReset == 0 && !isKinematic) {
      if (b) b->SetIsKinematic(false);
      UpdateVisibility();
    }
  }
  if (sleep_) sleep_->HandleSleep();
}

}  // namespace Multiplayer
