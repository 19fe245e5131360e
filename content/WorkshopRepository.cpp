/*
 * Fills the lists of model parts, levels and presets from the built-in tables and the user's
 * folders, and looks up lobby names and titles. Folder scans go through ReadFolders to ReadFolder,
 * which loads a record and files it by its stored type and the given source. A reload first clears
 * that source in the lists concerned, then scans again. Initialize runs the first load and
 * publishes the shared instance.
 */
#include "content/WorkshopRepository.h"

#include "content/FileTools.h"
#include "core/Dependencies.h"
#include "core/LocalizationManager.h"
#include "core/save/Options.h"
#include "core/save/SavePrefs.h"
#include "multiplayer/NetGame.h"

WorkshopRepository* WorkshopRepository::instance = nullptr;
// While this is unset, LoadBuiltinLevels lists every built-in level.
std::function<bool(uint64_t)> WorkshopRepository::builtinLevelOpens;

namespace {

constexpr std::array<WorkshopItemType, 4> kPartTypes = {WorkshopItemType::ModelFull, WorkshopItemType::ModelHead,
                                                        WorkshopItemType::ModelLowerBody, WorkshopItemType::ModelUpperBody};

bool IsBuiltinLobby(uint64_t id) { return id < WorkshopRepository::multiplayerLobbyNames.size(); }

}  // namespace

WorkshopRepository::WorkshopRepository() {
  // Indexing creates the empty repository for each part type. ReadFolder relies on this: it uses
  // the result of GetPartRepository for these four types without a null check.
  for (WorkshopItemType t : kPartTypes) modelRepos[t];
}

void WorkshopRepository::Initialize() {
  // The order below matters: the root reader is set before the local models are scanned, the
  // presets are read before the legacy skin is migrated, and dependents are told last, when the
  // lists are filled. Local levels are not read here; ReloadLocalLevels does that.
  instance = this;
  // The player's model parts live under the root chosen in the level browser.
  FileTools::SetWorkshopRootReader([] { return SavePrefs::GetString(kWorkshopRootKey, ""); });
  LoadBuiltinModels();
  LoadBuiltinLevels(false);
  ReloadLocalModels();
  ReloadLocalPresets();
  Clear(WorkshopItemSource::Subscription);
  Clear(WorkshopItemSource::SubscriptionLobbies);
  presetRepo.MigrateLegacySkin();
  Dependencies::OnInitialized(this);
}

void WorkshopRepository::OnDestroyed() {
  // A newer instance that has already taken the place stays registered.
  if (instance == this) instance = nullptr;
}

ModelPartRepository* WorkshopRepository::GetPartRepository(WorkshopItemType type) {
  auto it = modelRepos.find(type);
  return it == modelRepos.end() ? nullptr : &it->second;
}

// Files one folder's item. A folder without a valid record is skipped, so one bad item does not
// stop a scan.
void WorkshopRepository::ReadFolder(WorkshopItemSource source, std::string_view folder) {
  std::shared_ptr<WorkshopItemMetadata> item = WorkshopItemMetadata::Load(folder);
  if (!item) return;
  const WorkshopItemType type = item->ItemType();
  switch (type) {
    case WorkshopItemType::ModelFull:
    case WorkshopItemType::ModelHead:
    case WorkshopItemType::ModelUpperBody:
    case WorkshopItemType::ModelLowerBody:
      if (auto model = std::dynamic_pointer_cast<RagdollModelMetadata>(item)) GetPartRepository(type)->AddItem(source, model);
      break;
    case WorkshopItemType::RagdollPreset:
      if (auto preset = std::dynamic_pointer_cast<RagdollPresetMetadata>(item)) presetRepo.AddItem(source, preset);
      break;
    case WorkshopItemType::LevelV1:
      // Levels and lobbies from subscriptions are kept under separate sources. A LevelV1 read as
      // SubscriptionLobbies, or a Lobby read as Subscription, is dropped without a message; local
      // folders may hold both.
      if (source == WorkshopItemSource::LocalWorkshop || source == WorkshopItemSource::Subscription)
        if (auto level = std::dynamic_pointer_cast<WorkshopLevelMetadata>(item)) levelRepo.AddItem(source, level);
      break;
    case WorkshopItemType::Lobby:
      if (source == WorkshopItemSource::LocalWorkshop || source == WorkshopItemSource::SubscriptionLobbies)
        if (auto lobby = std::dynamic_pointer_cast<WorkshopLevelMetadata>(item)) levelRepo.AddItem(source, lobby);
      break;
    case WorkshopItemType::Level:  // old-format user levels are not listed
      break;
  }
}

void WorkshopRepository::Clear(WorkshopItemSource source) {
  for (auto& [type, repo] : modelRepos) repo.Clear(source);
  levelRepo.Clear(source);
  presetRepo.Clear(source);
}

void WorkshopRepository::ReadFolders(WorkshopItemSource source, std::string_view root, bool ignoreMissing) {
  for (const std::string& folder : FileTools::ListDirectories(root, ignoreMissing)) ReadFolder(source, folder);
}

void WorkshopRepository::ReloadLocalModels() {
  // Not Clear(LocalWorkshop), which would also empty the local levels and presets.
  for (auto& [type, repo] : modelRepos) repo.Clear(WorkshopItemSource::LocalWorkshop);
  ReadFolders(WorkshopItemSource::LocalWorkshop, "mdl:", true);
}

void WorkshopRepository::ReloadLocalLevels() {
  levelRepo.Clear(WorkshopItemSource::LocalWorkshop);
  ReadFolders(WorkshopItemSource::LocalWorkshop, "lvl:", false);
}

void WorkshopRepository::ReloadLocalPresets() {
  presetRepo.Clear(WorkshopItemSource::LocalWorkshop);
  // No preset folder yet is a fresh install, not a fault: read at every start, it stays quiet.
  ReadFolders(WorkshopItemSource::LocalWorkshop, PresetRepository::kPresetsFolder, true);
  // Runs after the scan, so the skins are loaded with the new preset list in place.
  presetRepo.LoadSkins();
}

void WorkshopRepository::ReloadSubscriptions(bool) {
  Clear(WorkshopItemSource::Subscription);
  Clear(WorkshopItemSource::SubscriptionLobbies);
}

void WorkshopRepository::LoadBuiltinModels() {
  for (const auto& model : builtinModels) {
    if (!model) continue;
    if (ModelPartRepository* repo = GetPartRepository(model->ItemType())) repo->AddItem(WorkshopItemSource::BuiltIn, model);
  }
  presetRepo.LoadSkins();
}

void WorkshopRepository::LoadBuiltinLevels(bool requestLobbies) {
  if (requestLobbies) {
    // A request for lobbies adds the lobbies alone and leaves the built-in levels untouched.
    for (size_t i = 0; i < multiplayerLobbyNames.size(); ++i) AddLobby(i, multiplayerLobbyNames[i]);
    return;
  }
  for (size_t i = 0; i < kBuiltinLevelNames.size(); ++i) {
    // Calling this again brings the list up to date: a level that opens is added, a closed one is
    // removed. The look-up key must be built exactly like the folder in MakeBuiltin, the prefix
    // followed by the number.
    if (!builtinLevelOpens || builtinLevelOpens(i)) AddLevel(i, kBuiltinLevelNames[i]);
    else levelRepo.RemoveItem(WorkshopItemSource::BuiltIn, levelRepo.GetItem(std::string(kBuiltinLevelPath) + std::to_string(i)));
  }
}

namespace {

// Builds a record in code, with no file behind it. The number serves as both the end of the folder
// name and the workshopId; the picture path joins the two name parts, as in "res:LevelImages/"
// followed by the level's name.
std::shared_ptr<BuiltinLevelMetadata> MakeBuiltin(std::string_view folderPrefix, uint64_t number, WorkshopItemType type,
                                                  std::string_view name, std::string title, std::string_view pictures) {
  auto level = std::make_shared<BuiltinLevelMetadata>();
  level->folder = std::string(folderPrefix) + std::to_string(number);
  level->workshopId = number;
  level->SetItemType(type);
  level->internalName = std::string(name);
  level->title = std::move(title);
  level->SetThumbPath("res:" + std::string(pictures) + "/" + std::string(name));
  return level;
}

}  // namespace

void WorkshopRepository::AddLevel(uint64_t number, std::string_view name) {
  levelRepo.AddItem(WorkshopItemSource::BuiltIn,
                    MakeBuiltin(kBuiltinLevelPath, number, WorkshopItemType::Level, name,
                                ScriptLocalization::Get("LEVEL/" + std::string(name)), "LevelImages"));
}

void WorkshopRepository::AddLobby(uint64_t number, std::string_view name) {
  levelRepo.AddItem(WorkshopItemSource::BuiltInLobbies,
                    MakeBuiltin(kBuiltinLobbyPath, number, WorkshopItemType::Lobby, name, GetLobbyName(number), "LobbyImages"));
}

std::string WorkshopRepository::GetLobbyFilename(uint64_t id) {
  // Lobby numbers come from settings and from the host; one that names no built-in lobby must
  // not index past the table.
  return std::string(multiplayerLobbyNames[IsBuiltinLobby(id) ? id : 0]);
}

std::string WorkshopRepository::GetLobbyName(uint64_t id) { return ScriptLocalization::Get("LOBBY/" + GetLobbyFilename(id)); }

// Gives null when the text is missing or invalid, and also for a model, a preset or an old-format
// Level, which fail the cast.
std::shared_ptr<WorkshopLevelMetadata> WorkshopRepository::GetLevelMetaDataFromID(uint64_t levelID) {
  const std::string folder = "ws:" + std::to_string(levelID);
  auto text = FileTools::ReadAllText(FileTools::Combine(folder, WorkshopItemMetadata::kMetaDataFilename));
  if (!text) return nullptr;
  auto record = std::dynamic_pointer_cast<WorkshopLevelMetadata>(WorkshopItemMetadata::Parse(folder, *text));
  // With the folder emptied, the record serves for its stored fields only: ThumbnailTexture()
  // returns null for it.
  if (record) record->folder.clear();
  return record;
}

// Works for any item with a "data" file, and needs the record's folder to be set.
std::optional<std::filesystem::path> WorkshopRepository::LoadBundle(const WorkshopItemMetadata& wsMeta) {
  return FileTools::LoadBundle(FileTools::Combine(wsMeta.folder, WorkshopLevelMetadata::kDataFilename));
}

std::string WorkshopRepository::SetLobbyTitle(uint64_t lobbyID) {
  std::string title;
  // Kept apart from the title, so that a lobby found with an empty title does not count as
  // missing.
  bool found = false;
  if (IsBuiltinLobby(lobbyID)) {
    title = GetLobbyName(lobbyID);
    found = true;
  } else if (lobbyID > kMaxBuiltinLobbyNumber) {
    // The listed lobbies are asked first; the item's own file is read only when none of them has
    // this id.
    for (const auto& lobby : levelRepo.BySource(WorkshopItemSource::SubscriptionLobbies)) {
      if (lobby->workshopId == lobbyID) {
        title = lobby->title;
        found = true;
        break;
      }
    }
    if (!found) {
      if (auto meta = GetLevelMetaDataFromID(lobbyID)) {
        title = meta->title;
        found = true;
      }
    }
  }
  if (!found) {
    // No such lobby (a catalogue lobby gone, or a number between the built-in and the catalogue
    // ones): hosting goes back to the first built-in lobby.
    Options::SetMultiplayerLobbyLevel(0);
    title = GetLobbyName(0);
  }
  // Reached on every path, so the network game and the caller get the same title, including the
  // fallback one.
  Multiplayer::NetGame::SetLobbyTitle(title);
  return title;
}
