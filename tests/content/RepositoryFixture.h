#pragma once
// The repositories over a temporary data root seeded from tests/content/fixtures: "lvl" (the
// player's levels), "mdl" (model parts) and "pr" (a stored skin) land where the storage layer
// looks for them; the save store is fresh and a two-language table gives the titles.
#include <filesystem>
#include <string>

#include "content/WorkshopRepository.h"
#include "core/LocalizationManager.h"
#include "core/save/SaveSystem.h"
#include "engine/platform/StorageFolders.h"
#include "tests/content/ContentTestUtil.h"

namespace floppet_test {

class RepositoryTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    SaveSystem::ResetManager();
    LocalizationManager::SetLanguageStore({[] { return std::string("English"); }, [](const std::string&) {},
                                           [] { return std::string("English"); }});
    LocalizationManager::StartupLanguage(
        "Key,Type,Description,English,French\n"
        "LEVEL/Intro,,,Intro,Intro\n"
        "LEVEL/Climb,,,Climb,Escalade\n"
        "LOBBY/WorkshopLobby,,,Workshop lobby,Salon atelier\n"
        "LOBBY/Lobby,,,Lobby,Salon\n"
        "LOBBY/Xmas,,,Winter lobby,Salon d'hiver\n");
    LocalizationManager::SetCurrentLanguage("English");
  }
  void TearDown() override {
    LocalizationManager::SetLanguageStore({});
    SaveSystem::ResetManager();
    StorageTest::TearDown();
  }

  /// Copies one fixture folder ("lvl", "mdl" or "pr") to where its storage prefix points.
  void Seed(const std::string& which) {
    const std::filesystem::path from = std::filesystem::path(FLOPPET_CONTENT_FIXTURES) / which;
    std::filesystem::path to = Root();
    if (which == "lvl") to = Root() / "Workshop" / "Levels";
    if (which == "mdl") to = engine::StorageFolders::ApplicationDataPath() / "Workshop" / "Models";
    std::filesystem::create_directories(to);
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }

  WorkshopRepository repo;
};

}  // namespace floppet_test
