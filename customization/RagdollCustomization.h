#pragma once
// Dresses a figure from a skin preset: up to four model parts (a whole body, a head, an upper and
// a lower body) bound to its ragdoll, found by the preset parts' item folders in the part
// repositories. The whole-body model's meshes are clipped by the worn parts' clip volumes; since
// clipping cannot be undone it is redone, on a freshly bound whole body, only when the set of
// volumes changes.
#include <memory>
#include <vector>

#include "content/RagdollPresetMetadata.h"
#include "content/WorkshopItemMetadata.h"
#include "content/WorkshopItemType.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Ragdoll;
class RagdollModel;
class RigClipVolume;

class RagdollCustomization : public engine::Component {
 public:
  engine::Ref<Ragdoll> ragdoll;
  engine::Ref<RagdollModel> main, head, upper, lower;
  std::shared_ptr<RagdollPresetMetadata> preset;
  std::vector<engine::Ref<RigClipVolume>> cachedClipVolumes;

  void OnActivated() override;

  void ApplyPreset(std::shared_ptr<RagdollPresetMetadata> preset, bool forceRebuild);
  void ClearOutCachedClipVolumes() { cachedClipVolumes.clear(); }
  /// ModelFull -> main, ModelHead -> head, ModelUpperBody -> upper, ModelLowerBody -> lower;
  /// any other part throws std::logic_error.
  RagdollModel* GetModel(WorkshopItemType part) const;
  bool allowHead() const;
  bool allowUpper() const;
  bool allowLower() const;
  std::vector<RigClipVolume*> GetClipVolumes(bool forceClip) const;
  /// Makes and binds one part from its item; null for an item that is not a model part or whose
  /// template cannot be made.
  RagdollModel* BindToSkin(const std::shared_ptr<WorkshopItemMetadata>& wsMeta);
  bool RebindMain(const std::shared_ptr<RagdollPresetMetadata>& preset, bool forceRebuild);
  bool RebindHead(const std::shared_ptr<RagdollPresetMetadata>& preset, bool forceRebuild);
  bool RebindUpper(const std::shared_ptr<RagdollPresetMetadata>& preset, bool forceRebuild);
  bool RebindLower(const std::shared_ptr<RagdollPresetMetadata>& preset, bool forceRebuild);

 private:
  bool Rebind(engine::Ref<RagdollModel>& slot, WorkshopItemType type, const std::shared_ptr<RagdollPresetMetadata>& preset,
              bool forceRebuild, bool allowed);
  void Drop(engine::Ref<RagdollModel>& slot);
};
