#pragma once
// A container that expects a recipe of objects. Objects dropped into its trigger volume are
// counted against the recipe (and, by the ingredient's setting, consumed on the way in); anything
// else runs the bad-item reaction. Once every ingredient is in and the input has been held at
// full for `activationTime` seconds, the mix reaction runs once. The host announces the mix and
// every consumed ingredient to the clients.
#include <cstdint>
#include <vector>

#include "core/IReset.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Ref.h"
#include "levelkit/Node.h"
#include "levelkit/NodeSocket.h"

namespace Multiplayer {
class NetIdentity;
class NetStream;
}  // namespace Multiplayer

class ItemMixer : public FloppetAPI::Node, public IReset {
 public:
  enum class MixEffect : int32_t { Destroy = 0, DestroyFirst = 1, Retain = 2 };

  struct MixItem {
    /// The ingredient; it may be the parent of several pieces.
    engine::Ref<engine::Object> item;
    MixEffect mixEffect = MixEffect::Destroy;
    /// Run each time this ingredient enters.
    engine::CallbackList itemAdded;
    static void DescribeFields(engine::StructFields<MixItem>& f);
  };

  /// The whole ingredient rather than one of its pieces.
  static constexpr int kWhole = -1;
  /// What the consume event can name: 8 bits of item, a signed 8-bit piece.
  static constexpr int kMaxItems = 256;
  static constexpr int kMaxChild = 127;

  /// The mixing control; on at a magnitude of 1 or more.
  FloppetAPI::NodeInput input;
  /// 1 while every ingredient is in.
  FloppetAPI::NodeOutput allItems;
  engine::CallbackList badItemAdded;
  engine::CallbackList allItemsAdded;

  const std::vector<MixItem>& Items() const { return items_; }
  void SetItems(const std::vector<MixItem>& items) { items_ = items; }
  float ActivationTime() const { return activationTime_; }
  void SetActivationTime(float s) { activationTime_ = s; }
  float ActivationTimer() const { return activationTimer_; }
  bool MixingActive() const { return mixingActive_; }
  bool AllItemsHaveBeenAdded() const { return allItemsHaveBeenAdded_; }
  bool DoneMixing() const { return doneMixing_; }
  const std::vector<int>& ItemAdded() const { return itemAdded_; }
  uint32_t EvtMixed() const { return evtMixed_; }
  uint32_t EvtDestroyIngredient() const { return evtDestroyIngredient_; }

  void ResetState(int checkpoint) override;
  /// Runs the mix reaction and, on the host (or while recording), announces it.
  void SendMixed();
  /// The mix announced by the host; a client that has mixed already does not run it again.
  void OnMixed(Multiplayer::NetStream& stream);
  /// The mix reaction alone, for scene bindings.
  void DoMix();
  void SendDestroyIngredient(int itemIndex, int childIndex);
  /// A consumed ingredient announced by the host; indices that name nothing are dropped.
  void OnDestroyIngredient(Multiplayer::NetStream& stream);
  /// Hides the ingredient (or its piece `childIndex`); indices that name nothing do nothing.
  void DoDestroyIngredient(int itemIndex, int childIndex);

  void OnFirstFrame() override;
  void FrameTick() override;
  void OnZoneEnter(engine::Collider& other) override;
  void OnZoneExit(engine::Collider& other) override;

 private:
  static bool Announces();
  void UpdateAllItems();

  std::vector<MixItem> items_;
  float activationTime_ = 1.0f;
  float activationTimer_ = 0.0f;
  bool mixingActive_ = false;
  bool allItemsHaveBeenAdded_ = false;
  bool doneMixing_ = false;
  std::vector<int> itemAdded_;
  uint32_t evtMixed_ = 0;
  uint32_t evtDestroyIngredient_ = 0;
  engine::Ref<Multiplayer::NetIdentity> identity_;
};
