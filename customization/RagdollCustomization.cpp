/*
 * Dresses a ragdoll in up to four parts, a whole body, head, upper and lower, and cuts the whole
 * body where clip volumes cover it. ApplyPreset drives it: each slot goes through Rebind, which
 * keeps, drops or replaces the part, and BindToSkin makes a new one from a template or bundle. The
 * clip volumes of the parts are then compared with those used last time, and the body is clipped
 * again if they differ.
 */
#include "customization/RagdollCustomization.h"

#include <stdexcept>

#include "character/Ragdoll.h"
#include "content/WorkshopRepository.h"
#include "customization/RagdollModel.h"
#include "customization/RagdollModelSkinnedMesh.h"
#include "customization/RagdollModelTemplates.h"
#include "customization/RigClipVolume.h"
#include "engine/core/Log.h"
#include "engine/scene/AssetBundle.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace {

// No model gives an empty string, which equals the empty path of a missing part, so an empty slot
// that stays empty counts as unchanged.
std::string FolderOf(const RagdollModel* m) { return m && m->meta ? m->meta->folder : std::string(); }

std::shared_ptr<RagdollPresetPartMetadata> PartOf(const std::shared_ptr<RagdollPresetMetadata>& preset, WorkshopItemType type) {
  return preset ? preset->GetPart(type) : nullptr;
}

}  // namespace

void RagdollCustomization::OnActivated() { ragdoll = GetObject().GetComponent<Ragdoll>(); }

// Other item types have no slot, and asking for one throws.
RagdollModel* RagdollCustomization::GetModel(WorkshopItemType part) const {
  switch (part) {
    case WorkshopItemType::ModelFull: return main.Get();
    case WorkshopItemType::ModelHead: return head.Get();
    case WorkshopItemType::ModelUpperBody: return upper.Get();
    case WorkshopItemType::ModelLowerBody: return lower.Get();
    default: throw std::logic_error("");
  }
}

// A worn part can forbid others. An empty slot forbids nothing, and the part asked about has no
// say itself.
bool RagdollCustomization::allowHead() const {
  for (const RagdollModel* m : {main.Get(), upper.Get(), lower.Get()})
    if (m && !m->allowHead) return false;
  return true;
}

bool RagdollCustomization::allowUpper() const {
  for (const RagdollModel* m : {main.Get(), lower.Get(), head.Get()})
    if (m && !m->allowUpperBody) return false;
  return true;
}

bool RagdollCustomization::allowLower() const {
  for (const RagdollModel* m : {main.Get(), upper.Get(), head.Get()})
    if (m && !m->allowLowerBody) return false;
  return true;
}

// The new preset is taken over before any part is bound and is not put back if binding throws, so
// a caller that may need the old look must keep it beforehand.
void RagdollCustomization::ApplyPreset(std::shared_ptr<RagdollPresetMetadata> newPreset, bool forceRebuild) {
  preset = std::move(newPreset);
  bool mainChanged = false;
  if (!forceRebuild) {
    auto part = PartOf(preset, WorkshopItemType::ModelFull);
    // Compared before RebindMain runs, as the slot holds the new body afterwards.
    mainChanged = FolderOf(main.Get()) != (part ? part->modelPath : std::string());
  }
  // The whole body goes first, so that the allow checks for the other three read the flags of the
  // new body.
  const bool newMain = RebindMain(preset, forceRebuild);
  RebindHead(preset, forceRebuild);
  RebindUpper(preset, forceRebuild);
  RebindLower(preset, forceRebuild);
  std::vector<RigClipVolume*> volumes = GetClipVolumes(forceRebuild);
  bool clip = forceRebuild;
  if (!clip) {
    clip = mainChanged || volumes.size() != cachedClipVolumes.size();
    // Equal counts are not enough: a head swapped for another with one volume keeps the count, but
    // its volume is a different object.
    for (size_t i = 0; !clip && i < volumes.size(); ++i) clip = cachedClipVolumes[i].Get() != volumes[i];
    // A body bound in this very call has not been clipped yet and can be used as it is.
    if (clip && !newMain) {
      // Clipping cannot be undone: start again from an unclipped whole body. Its own volumes
      // are new objects now, so the list is taken again.
      RebindMain(preset, true);
      volumes = GetClipVolumes(false);
    }
  }
  if (!main) {
    cachedClipVolumes.clear();
    return;
  }
  if (!clip) return;
  cachedClipVolumes.assign(volumes.begin(), volumes.end());
  // Volumes come from all the parts, but only the meshes of the whole body are cut.
  for (RagdollModelSkinnedMesh* m : main->GetObject().GetComponentsInChildren<RagdollModelSkinnedMesh>()) m->Clip(volumes);
}

std::vector<RigClipVolume*> RagdollCustomization::GetClipVolumes(bool forceClip) const {
  std::vector<RigClipVolume*> out;
  // A whole body with clipInCustomize brings in the volumes of every worn part; otherwise each
  // part decides for itself unless clipping is forced. The order main, head, upper, lower is
  // fixed, which the comparison by index in ApplyPreset relies on.
  const bool mainClips = main && main->clipInCustomize;
  if (main && (mainClips || forceClip)) main->GetObject().GetComponentsInChildren(out);
  for (const RagdollModel* m : {head.Get(), upper.Get(), lower.Get()})
    if (m && (m->clipInCustomize || forceClip || mainClips)) m->GetObject().GetComponentsInChildren(out);
  return out;
}

void RagdollCustomization::Drop(engine::Ref<RagdollModel>& slot) {
  RagdollModel* m = slot.Get();
  if (!m) return;
  // Comes before the destruction, because binding puts bones under the figure that would outlive
  // the part's own object.
  if (ragdoll) m->Unbind(*ragdoll);
  // At once: two parts of one type never exist together.
  engine::Engine::Instance().DestroyImmediate(m->GetObject());
  slot = nullptr;
}

bool RagdollCustomization::Rebind(engine::Ref<RagdollModel>& slot, WorkshopItemType type,
                                  const std::shared_ptr<RagdollPresetMetadata>& p, bool forceRebuild, bool allowed) {
  const auto part = PartOf(p, type);
  // A part stays only if it is still wanted, still allowed, comes from the same folder and no
  // rebuild is forced. The line below then returns false, so true means that a new part was bound.
  if (slot && (!p || forceRebuild || !part || FolderOf(slot.Get()) != part->modelPath || !allowed)) Drop(slot);
  if (slot || !part || !allowed) return false;
  // The path is a key into the part repository, never a file to open: a received preset may
  // name anything.
  WorkshopRepository* repo = WorkshopRepository::instance;
  ModelPartRepository* parts = repo ? repo->GetPartRepository(type) : nullptr;
  auto item = parts ? parts->GetItem(part->modelPath) : nullptr;
  if (!item) return false;
  slot = BindToSkin(item);
  return static_cast<bool>(slot);
}

bool RagdollCustomization::RebindMain(const std::shared_ptr<RagdollPresetMetadata>& p, bool forceRebuild) {
  return Rebind(main, WorkshopItemType::ModelFull, p, forceRebuild, true);
}
bool RagdollCustomization::RebindHead(const std::shared_ptr<RagdollPresetMetadata>& p, bool forceRebuild) {
  return Rebind(head, WorkshopItemType::ModelHead, p, forceRebuild, allowHead());
}
bool RagdollCustomization::RebindUpper(const std::shared_ptr<RagdollPresetMetadata>& p, bool forceRebuild) {
  return Rebind(upper, WorkshopItemType::ModelUpperBody, p, forceRebuild, allowUpper());
}
bool RagdollCustomization::RebindLower(const std::shared_ptr<RagdollPresetMetadata>& p, bool forceRebuild) {
  return Rebind(lower, WorkshopItemType::ModelLowerBody, p, forceRebuild, allowLower());
}

RagdollModel* RagdollCustomization::BindToSkin(const std::shared_ptr<WorkshopItemMetadata>& wsMeta) {
  auto item = std::dynamic_pointer_cast<RagdollModelMetadata>(wsMeta);
  if (!item) return nullptr;
  // Covers a dresser that is used before OnActivated has found the ragdoll.
  if (!ragdoll) ragdoll = GetObject().GetComponent<Ragdoll>();
  if (!ragdoll) {
    engine::Log::Error("[Customization] no ragdoll to dress", GetObject().Path());
    return nullptr;
  }
  engine::Object* instance = nullptr;
  if (!item->modelPrefab.empty()) {
    instance = RagdollModelTemplates::Instantiate(item->modelPrefab);
  } else if (auto file = WorkshopRepository::LoadBundle(*item)) {
    if (auto bundle = engine::AssetBundle::Open(*file)) {
      instance = bundle->Instantiate(item->model);
      // The instance stays in use after the bundle is released, hence false.
      bundle->Unload(false);
    }
  }
  if (!instance) return nullptr;
  RagdollModel* model = instance->GetComponent<RagdollModel>();
  if (!model) {
    engine::Log::Error("[Customization] " + item->folder + " holds no model part", instance->Path());
    engine::Engine::Instance().DestroyImmediate(*instance);
    return nullptr;
  }
  // FolderOf reads this on the next ApplyPreset to tell whether the slot already holds the wanted
  // part.
  model->meta = item;
  try {
    model->BindToRagdoll(*ragdoll);
  } catch (...) {
    // A half-bound part would keep bones under the figure; it goes, the error goes on.
    model->Unbind(*ragdoll);
    engine::Engine::Instance().DestroyImmediate(*instance);
    // Rebind has not assigned the slot at this point, so it stays empty and does not point at the
    // destroyed part. The error leaves ApplyPreset with the later slots untouched;
    // PlayerSkin::Dress catches it and restores the previous look.
    throw;
  }
  return model;
}
