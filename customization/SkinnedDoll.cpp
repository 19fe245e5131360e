/*
 * Dresses a figure from a named skin and pins it by its left hand. ApplySkin turns the skin's part
 * names into a preset; ApplyPreset hands that to the customization component, which it finds or
 * adds when unset, and then clips the resulting body. ReapplySkin runs the same path again with
 * the preset that component holds.
 */
#include "customization/SkinnedDoll.h"

#include <cctype>

#include "character/CollisionSensor.h"
#include "character/Ragdoll.h"
#include "core/RespawnRoot.h"
#include "customization/RagdollCustomization.h"
#include "customization/RagdollModel.h"
#include "customization/RagdollModelSkinnedMesh.h"
#include "customization/RigClipVolume.h"
#include "engine/physics/Joint.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast matters because tolower is undefined for negative values, which a plain char can hold
  // for non-ASCII bytes.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::shared_ptr<RagdollPresetPartMetadata> Builtin(const std::string& name) {
  auto p = std::make_shared<RagdollPresetPartMetadata>();
  p->modelPath = "builtin:" + name;
  return p;
}

}  // namespace

void SkinnedDoll::OnFirstFrame() {
  for (CollisionSensor* s : GetObject().GetComponentsInChildren<CollisionSensor>(true))
    engine::Engine::Instance().DestroyImmediate(*s);
}

void SkinnedDoll::ApplySkin(std::string_view skin) {
  engine::Object* figure = ragdoll ? &ragdoll->GetObject() : nullptr;
  if (!figure) return;
  SkinnedDollPreset* p = nullptr;
  if (!skin.empty() && skins)
    if (engine::Object* child = skins->Find(Lower(skin))) p = child->GetComponent<SkinnedDollPreset>();
  if (!p) {
    figure->SetActive(false);
    return;
  }
  // An earlier empty or unknown skin may have left the figure hidden.
  figure->SetActive(true);
  auto preset = std::make_shared<RagdollPresetMetadata>();
  preset->SetItemType(WorkshopItemType::RagdollPreset);
  preset->main = Builtin(p->full.empty() ? "FloppetDefaultBody" : p->full);
  // The default hat comes only with the default body: a skin that names its own whole body but no
  // head gets no head part.
  if (!p->head.empty()) preset->head = Builtin(p->head);
  else if (p->full.empty()) preset->head = Builtin("FloppetHardHat");
  if (!p->upper.empty()) preset->upperBody = Builtin(p->upper);
  if (!p->lower.empty()) preset->lowerBody = Builtin(p->lower);
  ApplyPreset(preset, false);
}

void SkinnedDoll::ApplyPreset(std::shared_ptr<RagdollPresetMetadata> preset, bool) {
  if (!ragdoll) return;
  if (!customization) {
    customization = ragdoll->GetObject().GetComponent<RagdollCustomization>();
    if (!customization) customization = &ragdoll->GetObject().AddComponent<RagdollCustomization>();
  }
  customization->ApplyPreset(std::move(preset), true);
  // Clipping waits until the preset is applied, because that settles which main model there is to
  // clip.
  if (RagdollModel* main = customization->main.Get()) {
    const std::vector<RigClipVolume*> volumes = GetObject().GetComponentsInChildren<RigClipVolume>();
    for (RagdollModelSkinnedMesh* m : main->GetObject().GetComponentsInChildren<RagdollModelSkinnedMesh>()) m->Clip(volumes);
  }
}

void SkinnedDoll::ReapplySkin() {
  if (customization) ApplyPreset(customization->preset, true);
}

bool SkinnedDoll::nailed() const { return static_cast<bool>(joint); }

void SkinnedDoll::Nail(bool nail) {
  if (!nail) {
    if (joint) engine::Engine::Instance().DestroyImmediate(*joint);
    // Emptying the reference makes nailed() false and lets a later Nail(true) add a new joint.
    joint = nullptr;
    return;
  }
  // Respawning comes before the joint, since a fixed joint holds the pose it finds when made. A
  // repeated Nail(true) respawns again even though the joint stays.
  if (RespawnRoot* root = GetObject().GetComponentInChildren<RespawnRoot>(true)) root->Respawn({0, 0, 0});
  if (!joint && ragdoll && ragdoll->partLeftHand.transform)
    joint = &ragdoll->partLeftHand.transform->AddComponent<engine::FixedJoint>();
}
