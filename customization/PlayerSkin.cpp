/*
 * Puts a look on a player's ragdoll, either from bytes or from a preset already read. The byte
 * version decodes and hands over to the preset version, which forces a full rebuild and, when that
 * throws, goes back to the look worn before.
 */
#include "customization/PlayerSkin.h"

#include <exception>

#include "character/Ragdoll.h"
#include "customization/RagdollCustomization.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"

RagdollCustomization* PlayerSkin::CustomizationOf(engine::Object& playerRoot) {
  Ragdoll* ragdoll = playerRoot.GetComponentInChildren<Ragdoll>(true);
  if (!ragdoll) return nullptr;
  if (auto* c = ragdoll->GetObject().GetComponent<RagdollCustomization>()) return c;
  return &ragdoll->GetObject().AddComponent<RagdollCustomization>();
}

bool PlayerSkin::Dress(engine::Object& playerRoot, std::span<const uint8_t> blob) {
  if (blob.empty()) return false;
  std::shared_ptr<RagdollPresetMetadata> preset;
  try {
    preset = RagdollPresetMetadata::Deserialize(blob);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("[Customization] unreadable look: ") + e.what(), playerRoot.Name());
    return false;
  }
  if (!preset) return false;
  return Dress(playerRoot, preset);
}

bool PlayerSkin::Dress(engine::Object& playerRoot, const std::shared_ptr<RagdollPresetMetadata>& preset) {
  RagdollCustomization* c = CustomizationOf(playerRoot);
  if (!c || !preset) return false;
  // Has to be held here, since ApplyPreset replaces c->preset before it binds anything.
  const std::shared_ptr<RagdollPresetMetadata> previous = c->preset;
  try {
    c->ApplyPreset(preset, true);
    return true;
  } catch (const std::exception& e) {
    // Includes a part the figure has no slot for and a weight cache of the wrong size.
    engine::Log::Warning(std::string("[Customization] look could not be worn: ") + e.what(), playerRoot.Name());
  }
  try {
    // Forced, because the failed attempt may have changed some slots and not others.
    c->ApplyPreset(previous, true);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("[Customization] the previous look could not be worn again: ") + e.what(),
                         playerRoot.Name());
    // A null preset empties all four slots and binds nothing, so the figure ends up bare instead
    // of half dressed.
    c->ApplyPreset(nullptr, true);
  }
  return false;
}
