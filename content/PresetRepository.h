#pragma once
// The skin presets: the player's one current skin ("pr:MainCharacter", filed as built in) and the
// presets saved under "pr:Presets/<n>" (n from 0 to 99, the lowest free number first), with a
// save-store reference ("MainCharacterPreset") to the preset chosen or saved last. A preset's
// painted part textures ("ModelFull.png", "ModelHead.png", ...) live beside its "metadata.json"
// and are copied between folders when a preset is worn or saved.
//
// A preset without a folder (the default skin made in code, a skin received from another player)
// has no files: copying from it counts as copying missing files, deleting it touches no file.
// The player-index arguments are there for several local players and are ignored: there is one
// local skin. Main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "content/RagdollPresetMetadata.h"
#include "content/WorkshopTypeRepository.h"

class PresetRepository : public WorkshopTypeRepository<RagdollPresetMetadata> {
 public:
  /// The folder of the player's current skin.
  static constexpr std::string_view kSkinPath = "pr:MainCharacter";
  static constexpr std::string_view kPresetsFolder = "pr:Presets";
  /// Numbered preset folders there are at most.
  static constexpr int kMaxPresets = 100;
  /// Save-store text: the folder of the preset chosen or saved last.
  static constexpr std::string_view kSkinPresetReferenceKey = "MainCharacterPreset";
  /// The old single skin texture, directly in the persistent data folder.
  static constexpr std::string_view kLegacySkinTexture = "pr:characterTexture0.png";

  /// A new preset without folder: body "builtin:FloppetDefaultBody", head
  /// "builtin:FloppetHardHat", no upper and lower part, no colours.
  static std::shared_ptr<RagdollPresetMetadata> CreateDefaultSkin();
  /// A new record with the same folder, type, title, description and catalogue id and a copy of
  /// each part (model and colours); everything else at its default, no cached blob or digest.
  static std::shared_ptr<RagdollPresetMetadata> ClonePreset(const RagdollPresetMetadata& preset);

  /// When no item has that folder: the preset stored there, or the default skin with that
  /// folder when nothing readable is stored; filed as built in.
  void EnsureSkin(std::string_view path);
  /// EnsureSkin(kSkinPath): afterwards the player's skin record exists.
  void LoadSkins();
  /// The player's skin record; null before LoadSkins.
  std::shared_ptr<RagdollPresetMetadata> GetPlayerSkin(int index) const;
  /// Copies the skin's part textures into kSkinPath, moves the record there, writes its
  /// "metadata.json" and files it as built in (replacing the previous skin record).
  void SaveSkin(int index, const std::shared_ptr<RagdollPresetMetadata>& skin);
  /// Remembers the preset as the chosen one and wears a copy of it as the skin.
  void SelectSkinPreset(int playerIdx, const RagdollPresetMetadata& preset);
  /// Saves a copy of `skin` with the given title and description as a preset: into saveOver's
  /// folder (keeping its catalogue id and its place in the lists) when given, else into a new
  /// numbered folder; copies the skin's part textures there and remembers it as the chosen
  /// preset. Throws std::logic_error("Too many presets!") when a new folder is needed and all
  /// 100 are taken (nothing is written then).
  std::shared_ptr<RagdollPresetMetadata> SaveSkinAsPreset(int playerIdx, const RagdollPresetMetadata& skin,
                                                          const RagdollPresetMetadata* saveOver, const std::string& title,
                                                          const std::string& description);
  /// "pr:Presets/<n>" for the lowest n in 0..99 that no listed item has as its folder; throws
  /// std::logic_error("Too many presets!") when all are taken.
  std::string GenerateNewPresetPath() const;
  /// CopyPartTexture for ModelFull, ModelHead, ModelLowerBody, ModelUpperBody, in this order.
  static void CopySkinTextures(const RagdollPresetMetadata& preset, std::string_view targetFolder);
  /// The part type's texture file from the preset's folder into targetFolder. Deletes the target
  /// when the preset has no such part, the part names no model, or the part was marked to drop
  /// its painted texture (the mark is cleared afterwards); also when the source file is missing
  /// or the preset has no folder. Copying a folder onto itself leaves the file as it is.
  static void CopyPartTexture(const RagdollPresetMetadata& preset, WorkshopItemType part, std::string_view targetFolder);
  /// Deletes the preset's "metadata.json", thumbnail and part textures (the folder stays) and
  /// forgets the record. A preset without folder is only forgotten.
  void DeletePreset(const std::shared_ptr<RagdollPresetMetadata>& preset);
  /// Drops unsaved changes to the skin: the record is forgotten and read again (or made anew).
  void ResetPresets();
  static std::string GetSkinPresetReference(int index);
  static void SetSkinPresetReference(int index, std::string_view folder);
  /// Once per start: when the old single skin texture exists, it becomes the ModelFull texture
  /// of a new preset "Legacy" (body "builtin:LegacyBody") and the old file is removed. With all
  /// preset folders taken the migration waits for a later start (logged; the file stays), and
  /// the old file is kept whenever it could not be copied.
  void MigrateLegacySkin();
};
