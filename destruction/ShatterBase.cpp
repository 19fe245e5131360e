/*
 * Collects contact impulses, judges them once per physics step and carries the outcome to the
 * other peers. HandleCollision adds to adjustedImpulse; PhysicsTick compares it with the limits
 * and calls either ShatterLocal or SendCrack and PlayCrack. ShatterLocal fills netState before it
 * calls the virtual Shatter; CollectState sends that record, and ApplyState on the receiver leads
 * through ShatterNet to the same Shatter. While the shattered flag is set, contacts and steps are
 * ignored, until ResetState clears it.
 */
#include "destruction/ShatterBase.h"

#include <stdexcept>

#include "audio/ShatterAudio.h"
#include "character/ContactReport.h"
#include "character/GrabManager.h"
#include "core/CollisionExtensions.h"
#include "destruction/ShatterHardness.h"
#include "destruction/VoronoiTriangulate.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "multiplayer/NetFloat.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetReplaySeam.h"
#include "multiplayer/NetScope.h"
#include "multiplayer/NetStream.h"

using Multiplayer::NetFloat;
using Multiplayer::NetGame;
using Multiplayer::NetReplaySeam;
using Multiplayer::NetStream;
using Multiplayer::NetVector3;

namespace {
constexpr uint16_t kPosBits = 10;
constexpr float kMagnitudeRange = 10000;
// One of the 11 bits is the sign; a magnitude is never negative, so the 10 bits that NetState
// writes are enough.
constexpr uint16_t kMagnitudeBits = 11;
constexpr float kCrackPointRange = 100;
constexpr float kCrackImpulseRange = 10;
constexpr uint16_t kCrackBits = 16;
constexpr uint16_t kCrackShortBits = 6;

// The limit is on the squared length, so a vector shorter than 0.00001 counts as zero.
bool IsZero(const engine::Vector3& v) { return v.SqrMagnitude() < 1e-10f; }
}  // namespace

engine::Bounds ShatterBase::ColliderBounds() const {
  // A box's bounds follow its transform at once; the physics' own bounds only after a step (and
  // not at all while the collider is off, as it is once the object has shattered).
  if (const auto* box = dynamic_cast<const engine::BoxCollider*>(collider.Get()))
    return engine::TransformBounds(engine::Bounds(box->Center(), box->Size()), GetTransform().LocalToWorldMatrix());
  if (const engine::Collider* c = collider.Get()) return c->WorldBounds();
  return engine::Bounds(GetTransform().Position(), engine::Vector3::zero());
}

// ---------------------------------------------------------------- the record

void ShatterBase::NetState::Write(NetStream& stream) const {
  stream.WriteNetId(netId);
  stream.Write(shatterPos.x, kPosBits);
  stream.Write(shatterPos.y, kPosBits);
  stream.Write(shatterPos.z, kPosBits);
  stream.Write(shatterMagnitude, kPosBits);
  stream.Write(shatterSeed, kPosBits);
}

// Order and widths must mirror Write, because the stream carries nothing to tell the fields apart.
// The bit count of the position is not sent, so it is filled in here.
ShatterBase::NetState ShatterBase::NetState::Read(NetStream& stream) {
  NetState s;
  s.netId = stream.ReadNetId();
  s.shatterPos.x = stream.ReadInt32(kPosBits);
  s.shatterPos.y = stream.ReadInt32(kPosBits);
  s.shatterPos.z = stream.ReadInt32(kPosBits);
  s.shatterPos.bits = kPosBits;
  s.shatterMagnitude = stream.ReadUInt32(kPosBits);
  s.shatterSeed = stream.ReadUInt32(kPosBits);
  return s;
}

// ---------------------------------------------------------------- hooks

void ShatterBase::OnActivated() {
  engine::Object& o = GetObject();
  // A missing identity is only logged: the object can still crack and shatter locally, and
  // SendCrack returns without sending.
  if (!o.GetComponent<Multiplayer::NetIdentity>()) engine::Log::Error("Missing NetIdentity", o.Name());
  audio.Reset(o.GetComponent<ShatterAudio>());
  collider.Reset(o.GetComponent<engine::Collider>());
  audioSource.Reset(o.GetComponent<ShatterAudioAudioSource>());
  renderer.Reset(o.GetComponentInChildren<engine::MeshRenderer>(true));
}

void ShatterBase::OnContactEnter(const engine::Contact& contact) {
  if (!shattered) HandleCollision(contact);
}

void ShatterBase::OnContactStay(const engine::Contact& contact) {
  if (!shattered) HandleCollision(contact);
}

void ShatterBase::HandleCollision(const engine::Contact& contact) {
  if (contact.contacts.empty() || NetReplaySeam::isPlaying || NetGame::isClient) return;
  const engine::Vector3 impulse = -CollisionExtensions::GetImpulse(ToCollisionReport(contact));
  const float sq = impulse.SqrMagnitude();
  // The limit applies to the raw impulse, before the weight: with a limit of 10, a hit of 9 is
  // dropped however hard the hitter is.
  if (sq < impulseTreshold * impulseTreshold) return;
  const engine::Object* hitter = contact.collider ? &contact.collider->GetObject() : contact.object;
  const float h = ShatterHardness::WeightOf(hitter, floppetHardness);
  // The squared magnitude is weighed once, not squared with it: it ranks contacts only.
  if (sq * h > maxImpact) {
    // A hit of 20 with weight 1 ranks as 400 and a hit of 30 with weight 0.5 as 450, so the second
    // one sets the point although its weighted impulse, 15, is smaller.
    maxImpact = sq * h;
    maxImpactPoint = contact.contacts.front().point;
  }
  // This is a vector sum, so equal hits from opposite sides within one step cancel out. A contact
  // of weight 0 adds nothing here and cannot claim the impact point either.
  adjustedImpulse += impulse * h;
}

void ShatterBase::PhysicsTick() {
  if (shattered || NetReplaySeam::isPlaying || NetGame::isClient) return;
  // The strength is cleared but the point stays, because a break can come a step after its
  // contact, through lastFrameImpact.
  maxImpact = 0;
  accumulatedImpact += adjustedImpulse.SqrMagnitude();
  const engine::Vector3 twoSteps = adjustedImpulse + lastFrameImpact;
  // With the default limits, 60 followed by 60 in the same direction makes 120, over 100, and
  // breaks at once. Hits of 60 on every other step stay under that limit, but each adds 3600, and
  // the 26th takes the sum to 93600, past 300 squared.
  const bool breaks = accumulatedImpact > accumulatedBreakTreshold * accumulatedBreakTreshold ||
                      twoSteps.SqrMagnitude() > breakTreshold * breakTreshold;
  if (breaks) {
    if (IsZero(maxImpactPoint)) maxImpactPoint = ColliderBounds().center;
    // When no id is left this changes nothing, and accumulatedImpact stays over its limit, so an
    // object worn down that way tries again on the next step.
    ShatterLocal(maxImpactPoint, twoSteps);
  } else if (!IsZero(adjustedImpulse)) {
    // An offline game that is being recorded raises the event too, so that the replay has the
    // crack to play.
    if (NetGame::isServer || NetReplaySeam::isRecording) SendCrack(adjustedImpulse, maxImpactPoint);
    PlayCrack(adjustedImpulse, maxImpactPoint);
  }
  lastFrameImpact = adjustedImpulse;
  adjustedImpulse = engine::Vector3::zero();
}

// ---------------------------------------------------------------- shattering

bool ShatterBase::ShatterLocal(const engine::Vector3& pos, const engine::Vector3& impulse) {
  if (NetGame::isClient) return false;
  // The id comes first: without one the object must stay whole, not hidden with no shards.
  uint32_t netId = 0;
  try {
    netId = NetStream::GetDynamicScopeId();
  } catch (const std::runtime_error& e) {
    engine::Log::Error(std::string("Cannot shatter: ") + e.what(), GetObject().Name());
    return false;
  }
  shattered = true;
  // The bounds must be read before Shatter switches the collider off.
  const engine::Vector3 p = ColliderBounds().ClosestPoint(pos);
  const uint32_t seed = static_cast<uint32_t>(engine::Random::Shared().Range(0, 1023));
  const float magnitude = impulse.Magnitude();
  netState.shatterPos = QuantizePos(p);
  netState.shatterMagnitude = static_cast<uint32_t>(NetFloat::Quantize(magnitude, kMagnitudeRange, kMagnitudeBits));
  netState.shatterSeed = seed;
  netState.netId = netId;
  // The point is rounded and restored as a receiver will do it. The impulse is not in the record,
  // and the magnitude stays exact here, while ShatterNet gets it in steps of about 9.8.
  Shatter(DequantizePos(netState.shatterPos), impulse, magnitude, seed, netId);
  // The record goes on naming the returned id, which does no harm because ShatterNet checks ids
  // only for kinds that own a scope.
  if (!OwnsShardScope()) NetStream::ReturnDynamicScopeId(netId);
  return true;
}

bool ShatterBase::ShardScopeIdUsable(uint32_t netId) {
  return netId >= kFirstShardScopeId && netId <= kLastShardScopeId && !Multiplayer::NetScope::Find(netId);
}

void ShatterBase::ShatterNet(const NetState& record) {
  shattered = true;
  uint32_t netId = record.netId;
  // A peer-supplied id must not take over a scope that already replicates something else.
  if (OwnsShardScope() && !ShardScopeIdUsable(netId)) {
    engine::Log::Error("Shatter record names an unusable shard scope id " + std::to_string(netId), GetObject().Name());
    // Only the local copy becomes 0; netState keeps the id as received, so the state this peer
    // writes still matches the record.
    netId = 0;
  }
  Shatter(DequantizePos(record.shatterPos), engine::Vector3::zero(),
          NetFloat::Dequantize(static_cast<int32_t>(record.shatterMagnitude), kMagnitudeRange, kMagnitudeBits),
          record.shatterSeed, netId);
}

void ShatterBase::Shatter(const engine::Vector3& contactPoint, const engine::Vector3&, float impactMagnitude, uint32_t,
                          uint32_t) {
  if (engine::Renderer* r = renderer.Get()) r->SetEnabled(false);
  if (engine::Collider* c = collider.Get()) c->SetEnabled(false);
  if (ShatterAudio* a = audio.Get()) a->Shatter(impactMagnitude, contactPoint);
  if (ShatterAudioAudioSource* a = audioSource.Get()) a->Shatter(impactMagnitude, contactPoint);
  GrabManager::Release(&GetObject(), 0);
}

// ---------------------------------------------------------------- positions

NetVector3 ShatterBase::QuantizePos(const engine::Vector3& pos) const {
  if (const auto* box = dynamic_cast<const engine::BoxCollider*>(collider.Get())) {
    // Working in the box's own space takes out its rotation and scale, so half its size bounds
    // each axis however the object is turned.
    const engine::Vector3 v = GetTransform().InverseTransformPoint(pos) - box->Center();
    return NetVector3::Quantize(v, box->Size() * 0.5f, kPosBits);
  }
  const engine::Bounds b = ColliderBounds();
  return NetVector3::Quantize(pos - b.center, b.extents, kPosBits);
}

engine::Vector3 ShatterBase::DequantizePos(const NetVector3& q) const {
  if (const auto* box = dynamic_cast<const engine::BoxCollider*>(collider.Get()))
    return GetTransform().TransformPoint(q.Dequantize(box->Size() * 0.5f) + box->Center());
  // These must be the bounds the point was quantised against, so ShatterLocal and ShatterNet
  // restore the point before Shatter disables the collider.
  const engine::Bounds b = ColliderBounds();
  return q.Dequantize(b.extents) + b.center;
}

// ---------------------------------------------------------------- cracks

void ShatterBase::SendCrack(const engine::Vector3& impulse, const engine::Vector3& point) {
  Multiplayer::NetIdentity* id = identity.Get();
  if (!id || !evtCrack) return;
  NetStream& s = id->BeginEvent(evtCrack);
  NetVector3::Quantize(point - GetTransform().Position(), kCrackPointRange, kCrackBits).Write(s, kCrackShortBits);
  // With a breakTreshold of 100, an impulse of 50 travels as 0.5. OnCrack multiplies it back, so
  // both peers need the same setting.
  NetVector3::Quantize(impulse / breakTreshold, kCrackImpulseRange, kCrackBits).Write(s, kCrackShortBits);
  id->EndEvent();
}

void ShatterBase::OnCrack(NetStream& stream) {
  const NetVector3 point = NetVector3::Read(stream, kCrackShortBits, kCrackBits);
  const NetVector3 impulse = NetVector3::Read(stream, kCrackShortBits, kCrackBits);
  PlayCrack(impulse.Dequantize(kCrackImpulseRange) * breakTreshold,
            point.Dequantize(kCrackPointRange) + GetTransform().Position());
}

void ShatterBase::PlayCrack(const engine::Vector3& impulse, const engine::Vector3& point) {
  // A crack event may reach a client whose object has already shattered through the state; its
  // sound and dent are dropped.
  if (shattered) return;
  const float m = impulse.Magnitude();
  if (ShatterAudio* a = audio.Get()) a->Crack(m, point);
  if (ShatterAudioAudioSource* a = audioSource.Get()) a->Crack(m, point);
  if (auto* layer = GetObject().GetComponent<VoronoiTriangulate>()) layer->Deform(point, impulse / breakTreshold);
}

// ---------------------------------------------------------------- replication

void ShatterBase::StartNetwork(Multiplayer::NetIdentity& id) {
  identity.Reset(&id);
  // Until this has run evtCrack is 0, which SendCrack takes as nothing to send on.
  evtCrack = id.RegisterEvent([this](NetStream& s) { OnCrack(s); });
}

bool ShatterBase::ReadState(NetStream& stream, NetState& record) {
  const bool set = stream.ReadBool();
  if (set) record = NetState::Read(stream);
  return set;
}

void ShatterBase::CollectState(NetStream& stream) {
  stream.Write(shattered);
  if (shattered) netState.Write(stream);
}

void ShatterBase::ApplyState(NetStream& state) {
  NetState record;
  if (ReadState(state, record)) {
    netState = record;
    // States keep arriving after the break, so this test makes the shards once; later ones merely
    // refresh netState.
    if (!shattered) ShatterNet(netState);
  } else if (shattered) {
    ResetState(0);
  }
}

void ShatterBase::ApplyLerpedState(NetStream& state0, NetStream& state1, float) {
  NetState ignored;
  // The newer state is read and thrown away so that its stream, too, ends up past this object's
  // bits.
  ReadState(state1, ignored);
  ApplyState(state0);
}

// Only the two shattered bits are compared. Intact to shattered writes 1 and the record, shattered
// to intact writes a lone 1, and no change writes a lone 0. A null state0 counts as intact.
void ShatterBase::CalculateDelta(NetStream* state0, NetStream& state1, NetStream& delta) {
  NetState r0, r1;
  const bool a = state0 && ReadState(*state0, r0);
  const bool b = ReadState(state1, r1);
  delta.Write(a != b);
  if (a != b && b) r1.Write(delta);
}

void ShatterBase::AddDelta(NetStream* state0, NetStream& delta, NetStream& result) {
  NetState record;
  const bool f = state0 && ReadState(*state0, record);
  const bool changed = delta.ReadBool();
  // The changed bit flips the old one: shattered and changed gives intact, with no record to read;
  // shattered and unchanged gives shattered, with the record taken from state0.
  const bool now = f != changed;
  if (!f && changed) record = NetState::Read(delta);
  result.Write(now);
  if (now) record.Write(result);
}

void ShatterBase::ResetState(int) {
  if (!Enabled()) return;
  if (engine::Renderer* r = renderer.Get()) r->SetEnabled(true);
  if (engine::Collider* c = collider.Get()) c->SetEnabled(true);
  accumulatedImpact = 0;
  adjustedImpulse = lastFrameImpact = engine::Vector3::zero();
  // netState keeps its old values, which CollectState does not send while this flag is clear.
  shattered = false;
}
