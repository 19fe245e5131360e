/*
 * Keeps the worn skin and the saved presets in step across three places: the inherited item lists,
 * the folders on disk and the save-store reference. Wearing a preset clones it, copies its
 * textures into the skin folder and only then moves the clone there; saving a skin goes the other
 * way, into a preset folder. Texture copying reads the source record's folder, so that folder must
 * not be changed before the copy. Failed record saves are logged, not thrown.
 */
#include "content/PresetRepository.h"

#include <array>
#include <stdexcept>

#include "content/FileTools.h"
#include "core/save/SavePrefs.h"
#include "engine/core/Log.h"

namespace {

// ModelFull gives "ModelFull.png". RagdollPresetMetadata::PartTexture builds the same name when it
// reads the file, so the two must stay alike.
std::string PartFileName(WorkshopItemType part) { return std::string(WorkshopItemTypeName(part)) + ".png"; }

// The order the textures are copied and deleted in.
constexpr std::array<WorkshopItemType, 4> kCopyOrder = {WorkshopItemType::ModelFull, WorkshopItemType::ModelHead,
                                                        WorkshopItemType::ModelLowerBody, WorkshopItemType::ModelUpperBody};

std::shared_ptr<RagdollPresetPartMetadata> MakePart(std::string modelPath) {
  auto part = std::make_shared<RagdollPresetPartMetadata>();
  part->modelPath = std::move(modelPath);
  return part;
}

}  // namespace

std::shared_ptr<RagdollPresetMetadata> PresetRepository::CreateDefaultSkin() {
  auto skin = std::make_shared<RagdollPresetMetadata>();
  skin->SetItemType(WorkshopItemType::RagdollPreset);
  skin->main = MakePart("builtin:FloppetDefaultBody");
  skin->head = MakePart("builtin:FloppetHardHat");
  return skin;
}

std::shared_ptr<RagdollPresetMetadata> PresetRepository::ClonePreset(const RagdollPresetMetadata& preset) {
  auto copy = std::make_shared<RagdollPresetMetadata>();
  copy->folder = preset.folder;
  copy->type = preset.type;
  copy->title = preset.title;
  copy->description = preset.description;
  copy->workshopId = preset.workshopId;
  // The parts are cloned, not shared, so recolouring the copy leaves the source alone. The mark to
  // drop a painted texture is not carried over.
  copy->main = RagdollPresetPartMetadata::Clone(preset.main.get());
  copy->head = RagdollPresetPartMetadata::Clone(preset.head.get());
  copy->upperBody = RagdollPresetPartMetadata::Clone(preset.upperBody.get());
  copy->lowerBody = RagdollPresetPartMetadata::Clone(preset.lowerBody.get());
  return copy;
}

void PresetRepository::EnsureSkin(std::string_view path) {
  // A listed record wins over the stored one, so a repeated call does not throw away unsaved
  // changes.
  if (GetItem(path)) return;
  auto skin = WorkshopItemMetadata::Load<RagdollPresetMetadata>(path);
  if (!skin) {
    skin = CreateDefaultSkin();
    // The default skin is made without a folder, and GetItem could not find it under this path
    // without one. Nothing is written to disk here.
    skin->folder = std::string(path);
  }
  AddItem(WorkshopItemSource::BuiltIn, skin);
}

void PresetRepository::LoadSkins() { EnsureSkin(kSkinPath); }

std::shared_ptr<RagdollPresetMetadata> PresetRepository::GetPlayerSkin(int) const { return GetItem(kSkinPath); }

void PresetRepository::SaveSkin(int, const std::shared_ptr<RagdollPresetMetadata>& skin) {
  if (!skin) return;
  // Must run while skin->folder still names the source. Were the folder set first, source and
  // target would be equal, CopyPartTexture would skip the copy, and the previous skin's textures
  // would stay.
  CopySkinTextures(*skin, kSkinPath);
  skin->folder = std::string(kSkinPath);
  // A failed save does not stop the change: the record is still filed, so the new skin is worn for
  // this session.
  if (!skin->Save(skin->folder)) engine::Log::Error("[Workshop] cannot save the skin in " + skin->folder);
  AddItem(WorkshopItemSource::BuiltIn, skin);
}

void PresetRepository::SelectSkinPreset(int playerIdx, const RagdollPresetMetadata& preset) {
  SetSkinPresetReference(playerIdx, preset.folder);
  // SaveSkin changes the folder of the record it gets, so it is given a clone; the preset itself
  // stays in its own folder, which the reference names.
  SaveSkin(playerIdx, ClonePreset(preset));
}

std::shared_ptr<RagdollPresetMetadata> PresetRepository::SaveSkinAsPreset(int playerIdx, const RagdollPresetMetadata& skin,
                                                                           const RagdollPresetMetadata* saveOver,
                                                                           const std::string& title,
                                                                           const std::string& description) {
  auto preset = ClonePreset(skin);
  preset->title = title;
  preset->description = description;
  if (saveOver) {
    // Until this point the clone still carries the folder and catalogue id of the skin it was made
    // from.
    preset->folder = saveOver->folder;
    preset->workshopId = saveOver->workshopId;
  } else {
    preset->folder = GenerateNewPresetPath();
  }
  if (!preset->Save(preset->folder)) engine::Log::Error("[Workshop] cannot save the preset in " + preset->folder);
  // Listing the preset is also what marks its number as taken for GenerateNewPresetPath.
  AddItem(WorkshopItemSource::LocalWorkshop, preset);
  SetSkinPresetReference(playerIdx, preset->folder);
  // The source is skin, not preset: the clone already has the target as its folder, so copying
  // from it would do nothing, and it lacks the marks for dropped textures.
  CopySkinTextures(skin, preset->folder);
  return preset;
}

std::string PresetRepository::GenerateNewPresetPath() const {
  for (int n = 0; n < kMaxPresets; ++n) {
    std::string path = FileTools::Combine(kPresetsFolder, std::to_string(n));
    // With 0 and 2 listed the result is "pr:Presets/1". The disk is not looked at, so saved
    // presets must be listed before a number is asked for.
    if (!GetItem(path)) return path;
  }
  throw std::logic_error("Too many presets!");
}

void PresetRepository::CopySkinTextures(const RagdollPresetMetadata& preset, std::string_view targetFolder) {
  for (WorkshopItemType part : kCopyOrder) CopyPartTexture(preset, part, targetFolder);
}

void PresetRepository::CopyPartTexture(const RagdollPresetMetadata& preset, WorkshopItemType part, std::string_view targetFolder) {
  const std::string name = PartFileName(part);
  const std::string target = FileTools::Combine(targetFolder, name);
  std::shared_ptr<RagdollPresetPartMetadata> meta = preset.GetPart(part);
  if (!meta || meta->modelPath.empty() || meta->suppressCustomTexture || preset.folder.empty()) {
    // Nothing to carry over. A preset without folder has no files to read: its target is
    // cleared as for a missing source, and no path is made from the empty folder.
    FileTools::DeleteFile(target);
  } else if (preset.folder != targetFolder) {
    // A missing source file clears the target, so a texture of the skin worn before does not show
    // up on the new one.
    FileTools::Copy(FileTools::Combine(preset.folder, name), target, true);
  }
  // The preset is const but its parts are reached through shared pointers, so this changes the
  // caller's part. The mark holds for one copy only.
  if (meta) meta->suppressCustomTexture = false;
}

void PresetRepository::DeletePreset(const std::shared_ptr<RagdollPresetMetadata>& preset) {
  if (!preset) return;
  if (!preset->folder.empty()) {
    FileTools::DeleteFile(preset->MetaPath());
    FileTools::DeleteFile(preset->ThumbPath());
    for (WorkshopItemType part : kCopyOrder) FileTools::DeleteFile(FileTools::Combine(preset->folder, PartFileName(part)));
  }
  RemoveItem(WorkshopItemSource::LocalWorkshop, preset);
}

void PresetRepository::ResetPresets() {
  // The record has to go first, because EnsureSkin returns at once while an item with that folder
  // is listed.
  RemoveItem(WorkshopItemSource::BuiltIn, GetPlayerSkin(0));
  LoadSkins();
}

std::string PresetRepository::GetSkinPresetReference(int) { return SavePrefs::GetString(kSkinPresetReferenceKey, ""); }

void PresetRepository::SetSkinPresetReference(int, std::string_view folder) { SavePrefs::SetString(kSkinPresetReferenceKey, folder); }

void PresetRepository::MigrateLegacySkin() {
  if (!FileTools::TestExists(kLegacySkinTexture)) return;
  std::string folder;
  try {
    folder = GenerateNewPresetPath();
  } catch (const std::logic_error& e) {
    // Start-up goes on; the old skin stays where it is until a preset folder is free.
    engine::Log::Warning(std::string("[Workshop] the old skin texture is kept for now: ") + e.what());
    return;
  }
  auto preset = std::make_shared<RagdollPresetMetadata>();
  preset->SetItemType(WorkshopItemType::RagdollPreset);
  preset->main = MakePart("builtin:LegacyBody");
  preset->title = "Legacy";
  preset->folder = folder;
  // A record that could not be written is not listed, and the old texture is left in place, so the
  // next call can try again.
  if (!preset->Save(folder)) {
    engine::Log::Error("[Workshop] cannot save the preset in " + folder);
    return;
  }
  AddItem(WorkshopItemSource::LocalWorkshop, preset);
  // The old file is deleted only after a successful copy; otherwise the only copy of the player's
  // painting could be lost.
  if (FileTools::Copy(kLegacySkinTexture, FileTools::Combine(folder, PartFileName(WorkshopItemType::ModelFull)), false))
    FileTools::DeleteFile(kLegacySkinTexture);
}
