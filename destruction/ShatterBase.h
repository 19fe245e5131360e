#pragma once
// The base of brittle level objects (panes, plates): it gathers the impulses of the object's
// contacts, weighted by how hard the hitter is (ShatterHardness), and once per physics step
// either cracks the object (sound and, with an impact layer, a dent) or shatters it. Only the
// authoritative side decides (the host, or the offline game); clients hear each crack as an
// event and see the shatter in the replicated state: one bit and, while it is set, the shatter
// record (NetState). Every peer builds its shards from the record alone, so all see the same
// pieces; the host shatters at the quantised position too. Subclasses build the shards.
//
// Shard scope ids: every authoritative shatter draws one from the peer's dynamic pool before
// anything changes; an empty pool leaves the object intact (logged), so a half-shattered object
// never exists. A subclass that builds no shard scope (OwnsShardScope false) gives the id back
// at once. A client uses a received id only when it lies in the pool's range and no live scope
// holds it; otherwise it shatters without a shard scope (id 0 reaches Shatter).
//
// Wire form of the record (most significant bit first): net id (5 bits, or 31 in 5 bits and
// id - 31 in 10), shatterPos x, y, z (10 bits each, two's complement), shatterMagnitude (10
// bits), shatterSeed (10 bits): 55 bits, or 65 with an id of 31 or more. The state is the
// `shattered` bit followed by the record while it is set; the delta is a changed bit followed
// by the new record when the change sets the bit (at most 66 bits).
//
// The crack event carries the impact point relative to the object (range 100, 16 bits) and the
// impulse over breakTreshold (range 10, 16 bits), each component two-tier with 6 short bits.
// Main thread only.
#include <cstdint>

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "multiplayer/INetBehavior.h"
#include "multiplayer/NetVector3.h"

namespace engine {
class Collider;
class Renderer;
}  // namespace engine
namespace Multiplayer {
class NetIdentity;
class NetStream;
}  // namespace Multiplayer
class ShatterAudio;
class ShatterAudioAudioSource;

class ShatterBase : public engine::Component, public Multiplayer::INetBehavior {
 public:
  /// The replicated shatter record (a plain value).
  struct NetState {
    /// Contact position, 10 bits per axis, inside the object's collider (QuantizePos).
    Multiplayer::NetVector3 shatterPos{0, 0, 0, 10};
    /// Impact magnitude in steps of 10000 / 1024 (0..1023).
    uint32_t shatterMagnitude = 0;
    /// Seed of the shard layout, 0..1022.
    uint32_t shatterSeed = 0;
    /// Dynamic net id of the scope that replicates the shards.
    uint32_t netId = 0;

    void Write(Multiplayer::NetStream& stream) const;
    static NetState Read(Multiplayer::NetStream& stream);
    /// 55, or 65 when netId is 31 or more.
    int SizeInBits() const { return netId < 31 ? 55 : 65; }
    bool operator==(const NetState& o) const {
      return shatterPos == o.shatterPos && shatterMagnitude == o.shatterMagnitude && shatterSeed == o.shatterSeed &&
             netId == o.netId;
    }
  };

  /// The ids the host's dynamic pool hands out, the only ones a record may carry.
  static constexpr uint32_t kFirstShardScopeId = 8;
  static constexpr uint32_t kLastShardScopeId = 287;
  /// Largest delta: changed bit + the longest record.
  static constexpr int kMaxDeltaBits = 66;

  // --- references (found at activation) ---
  engine::Ref<engine::Renderer> renderer;
  engine::Ref<ShatterAudio> audio;
  engine::Ref<ShatterAudioAudioSource> audioSource;
  engine::Ref<engine::Collider> collider;

  // --- settings (impulses in N s) ---
  /// Contacts with a smaller impulse are ignored (one exactly at it counts).
  float impulseTreshold = 10;
  /// Weighted impulse of two consecutive steps that shatters the object.
  float breakTreshold = 100;
  /// Its square bounds the lifetime sum of squared weighted step impulses.
  float accumulatedBreakTreshold = 300;
  /// Weight of a figure's impulses; 0: figures neither crack nor shatter the object.
  float floppetHardness = 0;

  // --- state ---
  bool shattered = false;
  engine::Vector3 adjustedImpulse;
  engine::Vector3 lastFrameImpact;
  /// The strongest weighted contact's point (kept until a later step has a contact).
  engine::Vector3 maxImpactPoint;
  float maxImpact = 0;
  float accumulatedImpact = 0;
  engine::Ref<Multiplayer::NetIdentity> identity;
  uint32_t evtCrack = 0;
  bool isMaster = false;
  NetState netState;

  // --- hooks ---
  void OnActivated() override;
  void OnContactEnter(const engine::Contact& contact) override;
  void OnContactStay(const engine::Contact& contact) override;
  /// The per-step decision: shatter, crack or nothing (authoritative side only).
  void PhysicsTick() override;

  /// Gathers one contact's weighted impulse (authoritative side, not during a replay).
  void HandleCollision(const engine::Contact& contact);
  /// Shatters at the world point `pos` with the world impulse `impulse`; nothing on a client.
  /// Returns false when it could not (no shard scope id left): the object stays intact.
  bool ShatterLocal(const engine::Vector3& pos, const engine::Vector3& impulse);
  /// Shatters from a received record.
  void ShatterNet(const NetState& record);
  /// Sends the crack event (needs the identity).
  void SendCrack(const engine::Vector3& impulse, const engine::Vector3& point);
  /// The crack event's handler.
  void OnCrack(Multiplayer::NetStream& stream);
  /// Crack sound and dent; nothing once shattered.
  void PlayCrack(const engine::Vector3& impulse, const engine::Vector3& point);

  /// 10 bits per axis inside the collider: a box in the object's space around its centre (range
  /// half its size), any other collider around its world bounds' centre (range its extents;
  /// an axis of no extent quantises to 0).
  Multiplayer::NetVector3 QuantizePos(const engine::Vector3& pos) const;
  engine::Vector3 DequantizePos(const Multiplayer::NetVector3& q) const;
  /// The collider's world bounds (a box's from its transform); a point at the object without one.
  engine::Bounds ColliderBounds() const;
  /// In the pool's range and held by no live scope.
  static bool ShardScopeIdUsable(uint32_t netId);

  // --- replication ---
  void StartNetwork(Multiplayer::NetIdentity& identity) override;
  void CollectState(Multiplayer::NetStream& stream) override;
  /// Applies the older frame (state0) as it is; a shatter is never blended.
  void ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) override;
  void ApplyState(Multiplayer::NetStream& state) override;
  void CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1,
                      Multiplayer::NetStream& delta) override;
  void AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) override;
  int CalculateMaxDeltaSizeInBits() override { return kMaxDeltaBits; }
  void SetMaster(bool master) override { isMaster = master; }
  /// Back to intact (nothing while disabled): renderer and collider on, sums cleared.
  void ResetState(int checkpoint) override;

 protected:
  /// Hides the object, plays the shatter sounds and makes every hand let go; subclasses build
  /// the shards after calling it. `netId` 0: no shard scope may be made.
  virtual void Shatter(const engine::Vector3& contactPoint, const engine::Vector3& impulse, float impactMagnitude,
                       uint32_t seed, uint32_t netId);
  /// Whether the shards of this kind get a scope of their own that keeps the drawn id (and
  /// returns it when destroyed). False: the id goes back to the pool right after the shatter.
  virtual bool OwnsShardScope() const { return true; }

 private:
  /// Reads one state's bit and, when set, its record.
  static bool ReadState(Multiplayer::NetStream& stream, NetState& record);
};
