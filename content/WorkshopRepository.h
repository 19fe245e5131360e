#pragma once
// The user-content service: owns the repositories of levels and lobbies, of model parts (one per
// part type) and of skin presets, fills them at start-up and refills parts of them when a menu
// asks. Started by App through the registry after the network game and before the figure
// template and the level runner; lives on the game root.
//
// Start-up: the "mdl:" root follows the stored "WorkshopRoot"; then the built-in model parts and
// the player's skin, the ten campaign levels, the player's own model parts and presets, then the
// old single skin texture is migrated into a preset. The
// level browser reloads the local levels ("lvl:") and the built-in list on demand; the built-in
// lobbies are added only when asked for. Built-in titles are translated when they are added, so
// a reload picks up a changed language; built-in records are replaced in place, keeping their
// list positions. Main thread only.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/LevelRepository.h"
#include "content/ModelPartRepository.h"
#include "content/PresetRepository.h"
#include "core/IDependency.h"
#include "engine/scene/Component.h"

class WorkshopRepository : public engine::Component, public IDependency {
 public:
  static constexpr std::string_view kBuiltinLevelPath = "builtin:";
  static constexpr std::string_view kBuiltinLobbyPath = "builtinlobby:";
  /// The campaign levels by number; their titles are the terms "LEVEL/" + name and their
  /// pictures "res:LevelImages/" + name.
  static constexpr std::array<std::string_view, 10> kBuiltinLevelNames = {
      "Intro", "Train", "Carry", "Climb", "Break", "Siege", "Water", "Power", "Aztec", "Halloween"};
  /// The built-in lobbies 0, 1 and 2. Lobby numbers above 127 are catalogue lobbies; 3 to 127
  /// name no lobby.
  static constexpr std::array<std::string_view, 3> multiplayerLobbyNames = {"WorkshopLobby", "Lobby", "Xmas"};
  static constexpr uint64_t kMaxBuiltinLobbyNumber = 127;
  /// Save-store text: the folder the player's model parts ("mdl:") live under.
  static constexpr std::string_view kWorkshopRootKey = "WorkshopRoot";

  static WorkshopRepository* instance;
  /// Whether built-in level `number` can be opened in this build (its scene is in the game's
  /// level list and shipped). The application installs it; unset, every campaign level counts.
  static std::function<bool(uint64_t number)> builtinLevelOpens;

  /// The built-in model parts, one record per part (filled before start-up by whoever holds the
  /// part templates); null entries are skipped.
  std::vector<std::shared_ptr<RagdollModelMetadata>> builtinModels;
  std::map<WorkshopItemType, ModelPartRepository> modelRepos;
  LevelRepository levelRepo;
  PresetRepository presetRepo;

  WorkshopRepository();

  /// The start-up fill described above, then registers the service.
  void Initialize() override;
  void OnDestroyed() override;

  /// The repository of ModelFull, ModelHead, ModelUpperBody or ModelLowerBody; null for any
  /// other type.
  ModelPartRepository* GetPartRepository(WorkshopItemType type);
  /// Reads one item folder and files it by its type: model parts and presets into their
  /// repositories; LevelV1 levels from the local and subscribed sources and lobbies from the local
  /// and subscribed-lobby sources into the level repository. Old-format levels (Level), other
  /// sources and folders without a readable record are skipped.
  void ReadFolder(WorkshopItemSource source, std::string_view folder);
  /// Clear(source) on every repository.
  void Clear(WorkshopItemSource source);
  /// Re-reads the player's own model parts ("mdl:"; a missing folder is not logged).
  void ReloadLocalModels();
  /// Re-reads the player's own levels ("lvl:"; a missing folder is logged).
  void ReloadLocalLevels();
  /// Re-reads the saved presets ("pr:Presets"; a missing folder, as on a fresh install, is not
  /// logged), then makes sure the skin exists.
  void ReloadLocalPresets();
  /// Empties the subscribed items and lobbies: this platform has no subscription folder.
  void ReloadSubscriptions(bool isLobby);
  /// Files the built-in model parts, then makes sure the skin exists.
  void LoadBuiltinModels();
  /// false: the campaign levels that can be opened (builtinLevelOpens), a listed one that cannot
  /// taken out again; true: the three built-in lobbies.
  void LoadBuiltinLevels(bool requestLobbies);
  /// Files (or replaces) built-in level `number`: folder "builtin:<number>", type Level, title the
  /// translation of "LEVEL/" + name, picture "res:LevelImages/" + name.
  void AddLevel(uint64_t number, std::string_view name);
  /// Files (or replaces) built-in lobby `number` under BuiltInLobbies: folder
  /// "builtinlobby:<number>", type Lobby, title GetLobbyName(number), picture
  /// "res:LobbyImages/" + name.
  void AddLobby(uint64_t number, std::string_view name);

  /// The built-in lobby's name; a number naming no built-in lobby gives lobby 0's.
  static std::string GetLobbyFilename(uint64_t id);
  /// The translation of "LOBBY/" + GetLobbyFilename(id).
  static std::string GetLobbyName(uint64_t id);
  /// The subscribed item with that catalogue id; always null here (no subscription folder).
  static std::shared_ptr<WorkshopLevelMetadata> GetLevelMetaDataFromID(uint64_t levelID);
  /// The checked device path of an item's "data" bundle, when it exists.
  static std::optional<std::filesystem::path> LoadBundle(const WorkshopItemMetadata& wsMeta);
  /// The title of lobby `lobbyID`, kept on the running network game (NetGame::SetLobbyTitle) and returned: a built-in lobby's
  /// translated name, else a subscribed lobby's title. A number naming no lobby sets the hosting
  /// lobby setting back to 0 and gives lobby 0's name.
  std::string SetLobbyTitle(uint64_t lobbyID);

 private:
  void ReadFolders(WorkshopItemSource source, std::string_view root, bool ignoreMissing);
};
