#pragma once
// CementBag: a sack (a chain of bodies, each with a CementBagSegment) that bursts into a puff of
// dust when one of its segments hits something hard enough, at most once per explodeDelay. The
// host (and a recording replay) sends each burst as an event of the segment's identity so that
// clients puff too; a receiving bag applies its own threshold and delay.
#include <string>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Multiplayer {
class NetIdentity;
class NetStream;
}  // namespace Multiplayer

class CementBagSegment;

class CementBag : public engine::Component {
 public:
  float impactTreshold = 100;
  /// Template name of the dust effect ("templates/<name>.json"); empty: no effect shown.
  std::string particlesPrefab;
  float maxImpulse = 0;
  float explodeDelay = 1;
  /// Game time of the last burst; no burst yet at start.
  double lastExplode = -1e9;

  float ImpactTreshold() const { return impactTreshold; }
  void SetImpactTreshold(float v) { impactTreshold = v; }
  const std::string& ParticlesPrefab() const { return particlesPrefab; }
  void SetParticlesPrefab(const std::string& v) { particlesPrefab = v; }
  float ExplodeDelay() const { return explodeDelay; }
  void SetExplodeDelay(float v) { explodeDelay = v < 0 ? 0 : v; }

  /// Registers the collision events of every segment under the bag, in hierarchy order, so that
  /// every peer gives each segment the same event number whatever order their first frames ran.
  void OnFirstFrame() override;
  /// True (and a burst at `position`) when impulse exceeds the threshold and the last burst is
  /// more than explodeDelay ago.
  bool ReportCollision(float impulse, const engine::Vector3& position);
  /// Number of bursts so far (what a level script or a test can watch).
  int bursts = 0;

 private:
  void Burst(const engine::Vector3& position);
};

class CementBagSegment : public engine::Component {
 public:
  engine::Ref<CementBag> bag;
  uint32_t evtCollision = 0;
  engine::Ref<Multiplayer::NetIdentity> identity;

  void OnActivated() override;
  /// A segment outside any bag registers its own event.
  void OnFirstFrame() override;
  void OnContactEnter(const engine::Contact& contact) override { OnContact(contact); }
  void OnContactStay(const engine::Contact& contact) override { OnContact(contact); }
  void OnReportCollision(Multiplayer::NetStream& stream);
  /// Takes the identity among the parents and registers the event (once).
  void Register();

  /// Payload of the collision event: the impulse in 10 bits of 0 .. 10000 and the contact offset
  /// in two-tier 10-bit steps of 100 / 512 per axis.
  static void WritePayload(Multiplayer::NetStream& s, float impulse, const engine::Vector3& offset);
  static void ReadPayload(Multiplayer::NetStream& s, float& impulse, engine::Vector3& offset);
  static uint32_t QuantizeImpulse(float impulse);
  static int32_t QuantizeOffset(float v);

 private:
  void OnContact(const engine::Contact& contact);
  bool registered_ = false;
};
