/*
 * Turns hard contacts on a sack's segments into rate-limited dust bursts and repeats them on other
 * peers. A contact goes from the segment to the shared bag, whose ReportCollision decides whether
 * it bursts; only an accepted burst is packed and sent as an event. On the receiving side
 * OnReportCollision unpacks it and puts it through the same decision. Segments must have
 * registered their event before they can send.
 */
#include "mechanisms/CementBag.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Transform.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetReplaySeam.h"
#include "multiplayer/NetStream.h"

using engine::Vector3;
using Multiplayer::NetStream;

namespace {
constexpr float kImpulseRange = 10000;
// QuantizeImpulse caps at a literal 1023, the largest 10-bit value, so the two have to change
// together.
constexpr int kImpulseBits = 10;
constexpr float kOffsetRange = 100;
// Half of the 1024 values that kOffsetLargeBits can hold, giving a signed range of -512 to 511.
constexpr int kOffsetHalf = 512;
constexpr uint16_t kOffsetSmallBits = 3;
constexpr uint16_t kOffsetLargeBits = 10;
}  // namespace

// ---------------------------------------------------------------- bag

void CementBag::OnFirstFrame() {
  std::vector<CementBagSegment*> segments;
  GetObject().GetComponentsInChildren(segments, true);
  for (CementBagSegment* s : segments) s->Register();
}

bool CementBag::ReportCollision(float impulse, const Vector3& position) {
  // Records the strongest hit even when it causes no burst.
  maxImpulse = std::max(maxImpulse, impulse);
  const double now = engine::Engine::Instance().Time();
  // Written as negated comparisons so that a NaN impulse is rejected. The delay is strict: with a
  // delay of 1 and a burst at time 10, a hit at exactly 11 is still ignored.
  if (!(impulse > impactTreshold) || !(now > lastExplode + explodeDelay)) return false;
  lastExplode = now;
  Burst(position);
  return true;
}

void CementBag::Burst(const Vector3& position) {
  // Counted before the effect is looked up, so a bag without a template still reports its bursts.
  ++bursts;
  if (particlesPrefab.empty()) return;
  engine::Object* fx = engine::SceneFile::Instantiate(particlesPrefab);
  if (!fx) return;
  fx->GetTransform().SetPosition(position);
  fx->GetTransform().SetRotation(engine::Quaternion::identity());
  engine::Engine::Instance().Destroy(*fx, 1.0f);
}

// ---------------------------------------------------------------- segment

void CementBagSegment::OnActivated() { bag.Reset(GetObject().GetComponentInParent<CementBag>(true)); }

void CementBagSegment::OnFirstFrame() {
  if (!bag.Get()) Register();
}

void CementBagSegment::Register() {
  // Both the bag and the segment itself may call this. The flag is set only once an identity is
  // found, so a failed attempt can be repeated.
  if (registered_) return;
  Multiplayer::NetIdentity* id = GetObject().GetComponentInParent<Multiplayer::NetIdentity>(true);
  identity.Reset(id);
  if (!id) return;
  registered_ = true;
  evtCollision = id->RegisterEvent([this](NetStream& s) { OnReportCollision(s); });
}

uint32_t CementBagSegment::QuantizeImpulse(float impulse) {
  // One step is 10000 / 1024, about 9.77. An impulse of 3000 gives 307.2, is stored as 307 and
  // reads back as about 2998.
  const float q = std::fabs(impulse) / kImpulseRange * (1 << kImpulseBits);
  if (!(q < 1023.0f)) return 1023u;  // also catches NaN and infinity
  return static_cast<uint32_t>(q);
}

int32_t CementBagSegment::QuantizeOffset(float v) {
  const float q = v / kOffsetRange * kOffsetHalf;
  // NaN fails this test and becomes -512. Otherwise the cast cuts toward zero: 2.5 gives 12.8, is
  // stored as 12 and reads back as about 2.34.
  if (!(q > -kOffsetHalf)) return -kOffsetHalf;
  if (!(q < kOffsetHalf - 1)) return kOffsetHalf - 1;
  return static_cast<int32_t>(q);
}

// ReadPayload must use the same field order and bit sizes, or the values after a mismatch are
// misread.
void CementBagSegment::WritePayload(NetStream& s, float impulse, const Vector3& offset) {
  s.Write(QuantizeImpulse(impulse), static_cast<uint16_t>(kImpulseBits));
  s.Write(QuantizeOffset(offset.x), kOffsetSmallBits, kOffsetLargeBits);
  s.Write(QuantizeOffset(offset.y), kOffsetSmallBits, kOffsetLargeBits);
  s.Write(QuantizeOffset(offset.z), kOffsetSmallBits, kOffsetLargeBits);
}

void CementBagSegment::ReadPayload(NetStream& s, float& impulse, Vector3& offset) {
  impulse = static_cast<float>(s.ReadUInt32(kImpulseBits)) * kImpulseRange / (1 << kImpulseBits);
  const float step = kOffsetRange / kOffsetHalf;
  offset.x = static_cast<float>(s.ReadInt32(kOffsetSmallBits, kOffsetLargeBits)) * step;
  offset.y = static_cast<float>(s.ReadInt32(kOffsetSmallBits, kOffsetLargeBits)) * step;
  offset.z = static_cast<float>(s.ReadInt32(kOffsetSmallBits, kOffsetLargeBits)) * step;
}

void CementBagSegment::OnContact(const engine::Contact& contact) {
  CementBag* b = bag.Get();
  if (!b || contact.contacts.empty()) return;
  const float impulse = contact.impulse.Magnitude();
  const Vector3 position = contact.contacts[0].point;
  if (!b->ReportCollision(impulse, position)) return;
  if (!(Multiplayer::NetGame::isServer || Multiplayer::NetReplaySeam::isRecording)) return;
  Multiplayer::NetIdentity* id = identity.Get();
  // An event number of 0 means that nothing was registered.
  if (!id || !evtCollision) return;
  NetStream& s = id->BeginEvent(evtCollision);
  // The offset is relative to the segment, so the receiver places the dust on its own copy of the
  // segment, even if that one is elsewhere.
  WritePayload(s, impulse, position - GetTransform().Position());
  id->EndEvent();
}

void CementBagSegment::OnReportCollision(NetStream& stream) {
  float impulse = 0;
  Vector3 offset;
  ReadPayload(stream, impulse, offset);
  // Calls the bag directly rather than OnContact, so a received burst is not sent out again.
  if (CementBag* b = bag.Get()) b->ReportCollision(impulse, GetTransform().Position() + offset);
}
