#pragma once
// One slab of the credits: a paragraph of the text laid out as solid letters in a horizontal
// plane. The host spawns and despawns its letters as the figures fall past; clients follow its
// replicated state.
//
// State (after every physics step on the host): spawned (1 bit); when spawned the block's world
// position (range 500, 18 bits) and rotation (16 bits), then per letter slot a present bit and,
// for a present letter, its local offset from its layout place (range 8000, 22 bits) and its
// local rotation (9 bits). Deltas carry the same items, each position and rotation as an encoder
// delta after a changed bit, against the base's value when the base has it, else against none.
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "levels/CreditsLayout.h"
#include "multiplayer/INetBehavior.h"
#include "multiplayer/NetQuaternion.h"
#include "multiplayer/NetVector3.h"

namespace Multiplayer {
class NetIdentity;
}

namespace FloppetAPI {

class CreditsBlockBucket;
class CreditsLetter;
class CreditsText;

class CreditsBlock : public engine::Component, public Multiplayer::INetBehavior {
 public:
  static const Multiplayer::NetVector3Encoder posEncoder, posEncoderBlock;
  static const Multiplayer::NetQuaternionEncoder rotEncoder, rotEncoderBlock;

  /// Advance of a space and distance between lines at size 1, in metres.
  float space = 1;
  float lineHeight = 3;
  std::string text;
  /// World height of the slab.
  float lineY = 0;
  int bitsRequired = 0;
  engine::Ref<Multiplayer::NetIdentity> blockId;
  /// The scope group it belongs to, owned by the experience (which also owns this block's
  /// object), or null before packing.
  CreditsBlockBucket* bucket = nullptr;
  engine::Ref<CreditsText> ctext;
  bool isSpawned = false;
  engine::Vector3 centerOffset;
  int activeLetters = 0;
  std::vector<CreditsCharacter> characters;
  /// One slot per entry of `characters`: empty or the letter shown for it.
  std::vector<engine::Ref<CreditsLetter>> letters;

  /// Keeps the values, hides the block and lays `text` out (widths from `library`, 0 without).
  void Initialize(float y, const std::string& blockText, CreditsText* library);
  /// Shows the block at the world position `pos` with every letter at its layout place.
  void SpawnLetters(const engine::Vector3& pos);
  /// Fills an empty slot from the library (nothing when filled or when no letter is available).
  void SpawnLetter(int idx);
  /// Gives a filled slot's letter back to the library.
  void DespawnLetter(int idx);
  /// A shown block gives every letter back, last first, and hides.
  void DespawnAll();
  /// Gives back every letter above the world height `v`, last first; hides once none is left.
  void Despawn(float v);
  /// Hides the block when no letter is left.
  void CheckEmpty();
  void Scroll(const engine::Vector3& offset);
  bool IsSlotFilled(int idx) const;

  // INetBehavior
  void StartNetwork(Multiplayer::NetIdentity&) override {}
  void SetMaster(bool) override {}
  void ResetState(int) override {}
  void CollectState(Multiplayer::NetStream& stream) override;
  void ApplyState(Multiplayer::NetStream& state) override;
  void ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) override;
  void CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1, Multiplayer::NetStream& delta) override;
  void AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) override;
  int CalculateMaxDeltaSizeInBits() override;

 private:
  void ShowSpawned(bool spawned);
  void ApplyLetter(int idx, bool present, const engine::Vector3& offset, const engine::Quaternion& rot);
};

}  // namespace FloppetAPI
