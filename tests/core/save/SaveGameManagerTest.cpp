// The save manager against the cloud saved games of the game-services stand-in: loading,
// saving only on change, and what happens to the cloud copy when the platform fails.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/save/Options.h"
#include "core/save/SavePrefs.h"
#include "core/save/SaveSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/SavedGameService.h"
#include "engine/scene/Engine.h"
#include "tests/support/TempFolder.h"

using engine::MainThreadQueue;
using engine::ScriptedAnswer;
using engine::ServiceCall;
using std::chrono::milliseconds;

namespace {

using Bytes = std::vector<uint8_t>;
constexpr const char* kName = "FloppetKeeloSave.dat";

Bytes BlobOf(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  SaveFile f;
  for (auto& [k, v] : pairs) f.SetString(k, v);
  return *f.ToBinary();
}

class SaveGameManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    UseServices(dir.Path() / "GameServices");
  }
  /// Signed-in services in `folder` and a fresh manager on them.
  void UseServices(const std::filesystem::path& folder) {
    SaveSystem::ResetManager();
    services = std::make_unique<engine::GameServices>(folder);
    services->Configure({true, true});
    services->Authenticate({});
    Settle();
    ASSERT_TRUE(services->IsAuthenticated());
    SaveSystem::ResetManager(services.get());
    Manager().SetDamagedCopyFolder(AsideFolder());
    Options::Targets() = {};
    log.Clear();
  }
  std::filesystem::path AsideFolder() const { return dir.Path() / "aside"; }
  Bytes FileBytes(const std::filesystem::path& file) {
    auto data = engine::FileStorage::ReadAllBytes(file);
    return data ? *data : Bytes{};
  }
  void TearDown() override {
    SaveSystem::ResetManager();
    Options::Targets() = {};
    MainThreadQueue::Instance().Clear();
  }

  PlatformSaveManager& Manager() { return SaveSystem::Manager(); }
  void Settle() { MainThreadQueue::Instance().PollUntil([] { return MainThreadQueue::Instance().Pending() == 0; }, 5.0); }

  /// Frames until the manager is idle and no answer is pending.
  void RunUntilIdle() {
    for (int frame = 0; frame < 1000; ++frame) {
      Manager().Update(0.02);
      MainThreadQueue::Instance().Poll();
      if (Manager().IsIdle() && MainThreadQueue::Instance().Pending() == 0) return;
      if (MainThreadQueue::Instance().Pending()) std::this_thread::sleep_for(milliseconds(1));
    }
    FAIL() << "the save manager never became idle";
  }

  /// The bytes of the cloud copy (the one an open would keep); empty when there is none.
  Bytes CloudBytes() {
    auto copies = services->SavedGames().Copies(kName);
    if (copies.empty()) return {};
    auto data = engine::FileStorage::ReadAllBytes(services->Folder() / "SavedGames" / kName / (copies[0].copy + ".dat"));
    return data ? *data : Bytes{};
  }
  SaveFile CloudSave() {
    SaveFile f;
    EXPECT_TRUE(f.FromBinary(CloudBytes()));
    return f;
  }
  int Commits() { return services->Script().Count(ServiceCall::CommitSavedGame); }
  int Reads() { return services->Script().Count(ServiceCall::ReadSavedGame); }

  /// Loads the cloud copy `blob` (played `played`) into the manager.
  void LoadFrom(const Bytes& blob, milliseconds played = milliseconds(60000)) {
    ASSERT_TRUE(services->SavedGames().AddCopy(kName, blob, played, "earlier"));
    Manager().Load();
    RunUntilIdle();
  }

  floppet_test::TempFolder dir;
  std::unique_ptr<engine::GameServices> services;
  engine::LogCapture log;
};

TEST_F(SaveGameManagerTest, FirstRunWithoutACloudFileWritesAnEmptySavedGame) {
  Manager().Load();
  EXPECT_FALSE(Manager().IsLoadingDone());
  RunUntilIdle();
  EXPECT_TRUE(log.Contains("[SaveGameManager] Loading..."));
  EXPECT_TRUE(log.Contains("No valid data read"));
  EXPECT_TRUE(log.Contains("Loading Failed - create new"));
  EXPECT_TRUE(log.Contains("[SaveGameManager] Save Success"));
  EXPECT_TRUE(Manager().IsNewSave());
  EXPECT_FALSE(Manager().HasDataChangedSinceLastSave());
  // The initial save carries no pairs at all (no time stamp) and this run's play time only.
  Bytes empty(65536, 0);
  empty[0] = 101;
  EXPECT_EQ(CloudBytes(), empty);
  auto copies = services->SavedGames().Copies(kName);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_LT(copies[0].totalTimePlayed, milliseconds(1000));
  EXPECT_EQ(copies[0].description.rfind("Saved game at ", 0), 0u);
}

TEST_F(SaveGameManagerTest, LoadReplacesTheStoreAndAppliesTheSettings) {
  float master = -1;
  Options::Targets().setMasterLevel = [&](float level) { master = level; };
  bool finished = false;
  Manager().SetLoadFinishedListener([&](bool ok) { finished = ok; });
  int progress = 0;
  Manager().SetProgressApplier([&] { ++progress; });
  SavePrefs::SetInt("setBeforeLoad", 1);  // lost: loading replaces the store

  LoadFrom(BlobOf({{"audioMaster", "7"}, {"progressLevel", "3"}}));
  EXPECT_TRUE(log.Contains("Load Success"));
  EXPECT_TRUE(log.Contains("Open savegame for loading: LastModied="));
  EXPECT_TRUE(log.Contains("playtime=1 (minutes)"));
  EXPECT_TRUE(finished);
  EXPECT_EQ(progress, 1);
  EXPECT_EQ(SavePrefs::GetInt("progressLevel", 0), 3);
  EXPECT_FALSE(Manager().HasValue("setBeforeLoad"));
  EXPECT_FLOAT_EQ(master, 7.0f / 20.0f);
  EXPECT_FALSE(Manager().HasDataChangedSinceLastSave());
  EXPECT_FALSE(Manager().IsNewSave());
  EXPECT_EQ(Commits(), 0);
}

TEST_F(SaveGameManagerTest, SavesOnlyWhenSomethingChanged) {
  Bytes original = BlobOf({{"audioMaster", "7"}});
  LoadFrom(original);

  Manager().Save();
  RunUntilIdle();
  EXPECT_TRUE(log.Contains("[SaveGameManager] Nothing changed!"));
  EXPECT_EQ(Commits(), 0);
  SavePrefs::SetInt("audioMaster", 7);  // the value it has
  Manager().Save();
  RunUntilIdle();
  EXPECT_EQ(Commits(), 0);
  EXPECT_EQ(CloudBytes(), original);

  SavePrefs::SetInt("audioMaster", 12);
  Manager().Save();
  Manager().Save();  // two requests in one frame: one save
  RunUntilIdle();
  EXPECT_EQ(Commits(), 1);
  SaveFile cloud = CloudSave();
  EXPECT_EQ(cloud.GetInt("audioMaster", 0), 12);
  for (const char* key : {"timeStampYear", "timeStampMonth", "timeStampDay", "timeStampHour", "timeStampMinute"})
    EXPECT_TRUE(cloud.HasValue(key)) << key;
  EXPECT_GE(cloud.GetInt("timeStampYear", 0), 2024);
  EXPECT_FALSE(Manager().HasDataChangedSinceLastSave());
  // Play time: what the cloud copy had when loaded, plus this run's.
  auto copies = services->SavedGames().Copies(kName);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_NEAR(static_cast<double>(copies[0].totalTimePlayed.count()), 60000.0 + Manager().PlayTime() * 1000.0, 100.0);
}

TEST_F(SaveGameManagerTest, SaveDuringALoadWaitsForIt) {
  ASSERT_TRUE(services->SavedGames().AddCopy(kName, BlobOf({{"a", "1"}}), milliseconds(5), "earlier"));
  services->Script().QueueOnce(ServiceCall::ReadSavedGame, ScriptedAnswer::Success(0.05));
  Manager().Load();
  Manager().Update(0.02);  // the load is running
  ASSERT_EQ(Manager().CurrentState(), SaveGameManager::SaveState::Loading);
  SavePrefs::SetInt("b", 2);
  Manager().Save();
  EXPECT_TRUE(log.Contains("[SaveGameManager] Currently busy, queuing!"));
  RunUntilIdle();
  // The load replaced the store ("b" is lost, as documented), then the queued save wrote it.
  EXPECT_EQ(Commits(), 1);
  SaveFile cloud = CloudSave();
  EXPECT_EQ(cloud.GetInt("a", 0), 1);
  EXPECT_FALSE(cloud.HasValue("b"));
}

TEST_F(SaveGameManagerTest, LoadThenSaveInOneFrameRunsOnlyTheSave) {
  SavePrefs::SetInt("x", 1);
  Manager().Load();
  Manager().Save();
  RunUntilIdle();
  EXPECT_EQ(Reads(), 0);
  EXPECT_EQ(Commits(), 1);
}

// A passing failure to open or read the cloud copy is not an empty saved game: the copy stays
// byte for byte, and nothing is written over it until a load has read it.
TEST_F(SaveGameManagerTest, FailedCloudReadLeavesTheCloudCopyByteIdentical) {
  struct Case {
    const char* name;
    ServiceCall call;
  };
  for (const Case& c : {Case{"open", ServiceCall::OpenSavedGame}, Case{"read", ServiceCall::ReadSavedGame}}) {
    SCOPED_TRACE(c.name);
    UseServices(dir.Path() / c.name);
    Bytes original = BlobOf({{"progressLevel", "5"}, {"audioMaster", "3"}});
    ASSERT_TRUE(services->SavedGames().AddCopy(kName, original, milliseconds(1000), "earlier"));
    services->Script().SetStanding(c.call, ScriptedAnswer::Failure("offline", 0.0, engine::SavedGameStatus::TimeoutError));

    Manager().Load();
    RunUntilIdle();
    EXPECT_TRUE(log.Contains(std::string("Cannot ") + c.name + " savegame for loading: TimeoutError"));
    EXPECT_FALSE(log.Contains("Loading Failed - create new"));
    // Bounded: a few tries, then the load gives up with the store as it was.
    EXPECT_EQ(services->Script().Count(c.call), SaveGameManager::kMaxLoadAttempts);
    EXPECT_TRUE(Manager().IsIdle());
    EXPECT_TRUE(Manager().CloudCopyUnread());
    EXPECT_FALSE(Manager().IsNewSave());
    EXPECT_EQ(Commits(), 0);

    // A setting changed now must not go out over the unread cloud copy, and the player is told.
    Options::SetAudioMaster(20);
    Manager().Save();
    RunUntilIdle();
    EXPECT_EQ(Commits(), 0);
    EXPECT_TRUE(Manager().HasDataChangedSinceLastSave());
    EXPECT_TRUE(Manager().LastSaveFailed());
    EXPECT_EQ(Manager().LastSaveError(), "the cloud save could not be read, so it is not saved over");
    EXPECT_EQ(CloudBytes(), original);

    // The platform recovers: the next load reads the copy and saving works again.
    services->Script().Reset();
    Manager().Load();
    RunUntilIdle();
    EXPECT_FALSE(Manager().CloudCopyUnread());
    EXPECT_EQ(SavePrefs::GetInt("progressLevel", 0), 5);
    SavePrefs::SetInt("progressLevel", 6);
    Manager().Save();
    RunUntilIdle();
    EXPECT_EQ(CloudSave().GetInt("progressLevel", 0), 6);
    EXPECT_EQ(CloudSave().GetInt("audioMaster", 0), 3);
  }
}

TEST_F(SaveGameManagerTest, OneFailedReadIsRetriedAndThenLoads) {
  ASSERT_TRUE(services->SavedGames().AddCopy(kName, BlobOf({{"lobbyLevel", "4"}}), milliseconds(5), "earlier"));
  services->Script().QueueOnce(ServiceCall::ReadSavedGame, ScriptedAnswer::Failure());
  Manager().Load();
  RunUntilIdle();
  EXPECT_EQ(Reads(), 2);
  EXPECT_TRUE(log.Contains("Loading Retry"));
  EXPECT_EQ(Options::lobbyLevel(), 4);
  EXPECT_EQ(Commits(), 0);
}

// A cloud copy that reads but never parses: re-read a bounded number of times, then kept aside
// byte for byte. A run that changes nothing writes nothing over it; a real change may replace it.
TEST_F(SaveGameManagerTest, UnparsableCloudBlobIsKeptAsideAndOnlyARealChangeReplacesIt) {
  Bytes damaged = BlobOf({{"progressLevel", "9"}});
  damaged[0] = 100;  // another format
  ASSERT_TRUE(services->SavedGames().AddCopy(kName, damaged, milliseconds(5), "earlier"));
  Manager().Load();
  RunUntilIdle();
  EXPECT_EQ(Reads(), SaveGameManager::kMaxLoadAttempts);
  EXPECT_TRUE(Manager().IsIdle());
  EXPECT_FALSE(Manager().CloudCopyUnread());
  EXPECT_EQ(Commits(), 0);  // no empty save written over it
  EXPECT_EQ(CloudBytes(), damaged);
  std::filesystem::path aside = AsideFolder() / "FloppetKeeloSave.dat.damaged";
  EXPECT_EQ(Manager().DamagedCopyPath(0), aside);
  EXPECT_EQ(FileBytes(aside), damaged);
  EXPECT_TRUE(log.Contains("Moved the unreadable cloud save aside to " + aside.string()));

  // The quit of a run in which nothing was set: nothing to write.
  Manager().Save();
  RunUntilIdle();
  EXPECT_TRUE(log.Contains("[SaveGameManager] Nothing changed!"));
  EXPECT_EQ(Commits(), 0);
  EXPECT_EQ(CloudBytes(), damaged);

  SavePrefs::SetInt("progressLevel", 2);
  Manager().Save();
  RunUntilIdle();
  EXPECT_EQ(CloudSave().GetInt("progressLevel", 0), 2);
  EXPECT_EQ(FileBytes(aside), damaged);
  EXPECT_FALSE(Manager().LastSaveFailed());
}

// 14 bytes of garbage in the metadata beside the saved game: the game starts with the player's
// keys from the intact data file, the quit writes them back with this run's change, and the
// damaged metadata is kept aside.
TEST_F(SaveGameManagerTest, DamagedMetadataBesideTheSaveLosesNoKeyAtStartOrQuit) {
  ASSERT_TRUE(services->SavedGames().AddCopy(kName, BlobOf({{"progressLevel", "5"}, {"audioMaster", "3"}}), milliseconds(60000), "earlier"));
  const auto folder = services->Folder() / "SavedGames" / kName;
  const std::string copy = services->SavedGames().Copies(kName).front().copy;
  const std::string garbage = "{\"playedMs\":#~";
  ASSERT_EQ(garbage.size(), 14u);
  ASSERT_TRUE(engine::FileStorage::WriteAllText(folder / (copy + ".json"), garbage));

  Manager().Load();  // the start
  RunUntilIdle();
  EXPECT_EQ(SavePrefs::GetInt("progressLevel", 0), 5);
  EXPECT_EQ(Options::audioMaster(), 3);
  EXPECT_FALSE(Manager().IsNewSave());
  EXPECT_EQ(Commits(), 0) << "no empty saved game written over it";
  EXPECT_EQ(engine::FileStorage::ReadAllText(folder / (copy + ".json.damaged")), garbage);

  Options::SetAudioMaster(7);  // the quit, after a setting was changed
  Manager().Save();
  RunUntilIdle();
  ASSERT_EQ(Commits(), 1);
  EXPECT_EQ(CloudSave().GetInt("progressLevel", 0), 5);
  EXPECT_EQ(CloudSave().GetInt("audioMaster", 0), 7);

  UseServices(services->Folder());  // the next run
  Manager().Load();
  RunUntilIdle();
  EXPECT_EQ(SavePrefs::GetInt("progressLevel", 0), 5);
  EXPECT_EQ(engine::FileStorage::ReadAllText(folder / (copy + ".json.damaged")), garbage);
}

// A blob that claims one pair more than it holds parses only by reading the padding as a pair:
// it is refused and kept aside byte for byte at once, so a quit that saves before the load's
// re-reads are over replaces it only once it is safe.
TEST_F(SaveGameManagerTest, ABlobWhosePairsRunIntoThePaddingIsKeptAsideBeforeTheQuitSaves) {
  Bytes damaged = BlobOf({{"progressLevel", "5"}});
  damaged[4] = 2;
  ASSERT_TRUE(services->SavedGames().AddCopy(kName, damaged, milliseconds(60000), "earlier"));
  std::vector<bool> finished;
  Manager().SetLoadFinishedListener([&](bool ok) { finished.push_back(ok); });
  Manager().Load();  // the start
  for (int frame = 0; frame < 1000 && !log.Contains("Loading Retry"); ++frame) {
    Manager().Update(0.02);
    MainThreadQueue::Instance().Poll();
  }
  ASSERT_TRUE(log.Contains("Loading Retry"));
  EXPECT_TRUE(log.Contains("the pairs run into zeros"));
  EXPECT_EQ(finished, std::vector<bool>{false}) << "a load that did not parse is no success";
  EXPECT_FALSE(Manager().HasValue("progressLevel"));

  SavePrefs::SetInt("tutorialSeen", 1);  // the quit, after something was set
  Manager().Save();
  RunUntilIdle();
  const std::filesystem::path aside = Manager().DamagedCopyPath(0);
  EXPECT_EQ(FileBytes(aside), damaged);
  EXPECT_EQ(CloudSave().GetInt("tutorialSeen", 0), 1);
  // Later runs never write over the copy kept aside.
  UseServices(services->Folder());
  Manager().Load();
  RunUntilIdle();
  SavePrefs::SetInt("tutorialSeen", 2);
  Manager().Save();
  RunUntilIdle();
  EXPECT_EQ(FileBytes(aside), damaged);
}

// The newest three different damaged copies are kept; meeting the same one again keeps it once.
TEST_F(SaveGameManagerTest, DamagedCopiesRotateKeepingTheNewestThree) {
  std::vector<Bytes> copies;
  for (int i = 0; i < 4; ++i) {
    Bytes b = BlobOf({{"run", std::to_string(i).c_str()}});
    b[0] = static_cast<uint8_t>(90 + i);
    copies.push_back(b);
  }
  auto loadDamaged = [&](const Bytes& b, int played) {
    ASSERT_TRUE(services->SavedGames().AddCopy(kName, b, milliseconds(played), "earlier"));
    Manager().Load();
    RunUntilIdle();
    ASSERT_EQ(CloudBytes(), b);
  };
  int played = 100;
  for (const Bytes& b : copies) loadDamaged(b, played += 100);
  loadDamaged(copies[3], played += 100);  // the same damage again
  EXPECT_EQ(FileBytes(Manager().DamagedCopyPath(0)), copies[3]);
  EXPECT_EQ(FileBytes(Manager().DamagedCopyPath(1)), copies[2]);
  EXPECT_EQ(FileBytes(Manager().DamagedCopyPath(2)), copies[1]);
  EXPECT_FALSE(std::filesystem::exists(Manager().DamagedCopyPath(3)));
  EXPECT_EQ(engine::FileStorage::ListFiles(AsideFolder()).size(), 3u);
}

// When the damaged copy cannot be kept aside, nothing may replace it.
TEST_F(SaveGameManagerTest, DamagedCopyThatCannotBeKeptAsideHoldsSavesBack) {
  ASSERT_TRUE(engine::FileStorage::WriteAllText(AsideFolder(), "a file where the folder should be"));
  Bytes damaged = BlobOf({{"a", "1"}});
  damaged[0] = 7;
  ASSERT_TRUE(services->SavedGames().AddCopy(kName, damaged, milliseconds(5), "earlier"));
  Manager().Load();
  RunUntilIdle();
  EXPECT_TRUE(Manager().CloudCopyUnread());
  EXPECT_TRUE(log.Contains("Cannot move the unreadable cloud save aside to"));
  SavePrefs::SetInt("a", 2);
  Manager().Save();
  RunUntilIdle();
  EXPECT_EQ(Commits(), 0);
  EXPECT_EQ(CloudBytes(), damaged);
  EXPECT_TRUE(Manager().LastSaveFailed());
}

TEST_F(SaveGameManagerTest, ValuesChangedWhileASaveIsInFlightAreSavedNextTime) {
  LoadFrom(BlobOf({{"a", "1"}}));
  services->Script().QueueOnce(ServiceCall::CommitSavedGame, ScriptedAnswer::Success(0.05));
  SavePrefs::SetInt("a", 2);
  Manager().Save();
  Manager().Update(0.02);  // the blob is taken, the commit is on its way
  ASSERT_EQ(Manager().CurrentState(), SaveGameManager::SaveState::Saving);
  SavePrefs::SetInt("a", 3);
  RunUntilIdle();
  EXPECT_EQ(CloudSave().GetInt("a", 0), 2);
  EXPECT_TRUE(Manager().HasDataChangedSinceLastSave());
  Manager().Save();
  RunUntilIdle();
  EXPECT_EQ(CloudSave().GetInt("a", 0), 3);
  EXPECT_FALSE(Manager().HasDataChangedSinceLastSave());
}

TEST_F(SaveGameManagerTest, FailedSavesKeepTheStoreChangedAndAreShown) {
  std::vector<std::string> shown;
  Manager().SaveFailed.Subscribe([&](const std::string& why) { shown.push_back(why); });
  LoadFrom(BlobOf({{"a", "1"}}));
  services->Script().QueueOnce(ServiceCall::CommitSavedGame, ScriptedAnswer::Failure());
  SavePrefs::SetInt("a", 2);
  Manager().Save();
  RunUntilIdle();
  EXPECT_TRUE(log.Contains("Save game written:InternalError"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[SaveGameManager] Save Failed: the saved game could not be written (InternalError)"));
  EXPECT_TRUE(Manager().HasDataChangedSinceLastSave());
  EXPECT_TRUE(Manager().LastSaveFailed());
  EXPECT_EQ(shown, std::vector<std::string>{"the saved game could not be written (InternalError)"});
  EXPECT_EQ(Commits(), 1);  // an ordinary failed save is not repeated
  EXPECT_EQ(CloudSave().GetInt("a", 0), 1);

  services->Script().QueueOnce(ServiceCall::OpenSavedGame, ScriptedAnswer::Failure());
  Manager().Save();
  RunUntilIdle();
  EXPECT_TRUE(log.Contains("Cannot open savegame for saving: InternalError"));
  EXPECT_TRUE(Manager().HasDataChangedSinceLastSave());
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], "the saved game could not be opened for saving (InternalError)");

  Manager().Save();
  RunUntilIdle();
  EXPECT_EQ(CloudSave().GetInt("a", 0), 2);
  EXPECT_FALSE(Manager().LastSaveFailed());
  EXPECT_EQ(Manager().LastSaveError(), "");
  EXPECT_EQ(shown.size(), 2u);
}

// The stand-in really cannot write: its saved game's folder is blocked by a file.
TEST_F(SaveGameManagerTest, SaveIntoAFolderThatCannotBeWrittenIsShown) {
  ASSERT_TRUE(engine::FileStorage::WriteAllText(services->Folder() / "SavedGames" / kName, "in the way"));
  std::vector<std::string> shown;
  Manager().SaveFailed.Subscribe([&](const std::string& why) { shown.push_back(why); });
  SavePrefs::SetInt("a", 2);
  Manager().Save();
  RunUntilIdle();
  EXPECT_TRUE(Manager().LastSaveFailed());
  EXPECT_EQ(shown, std::vector<std::string>{"the saved game could not be written (InternalError)"});
  EXPECT_TRUE(Manager().HasDataChangedSinceLastSave());
  EXPECT_TRUE(log.Contains("[Storage]"));
}

TEST_F(SaveGameManagerTest, FailedInitialSaveIsRepeatedABoundedNumberOfTimes) {
  services->Script().SetStanding(ServiceCall::CommitSavedGame, ScriptedAnswer::Failure());
  Manager().Load();
  RunUntilIdle();
  EXPECT_EQ(Commits(), SaveGameManager::kMaxInitialSaveAttempts);
  EXPECT_TRUE(Manager().IsIdle());
}

TEST_F(SaveGameManagerTest, RecoverCloudsaveCallsBackOnce) {
  ASSERT_TRUE(services->SavedGames().AddCopy(kName, BlobOf({{"a", "1"}}), milliseconds(5), "earlier"));
  std::vector<bool> results;
  Manager().RecoverCloudsave([&](bool ok) { results.push_back(ok); });
  EXPECT_FALSE(Manager().HasValue("a"));  // emptied at once
  RunUntilIdle();
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(Manager().GetInt("a", 0), 1);
  Manager().Load();
  RunUntilIdle();
  EXPECT_EQ(results.size(), 1u);

  Manager().RecoverCloudsave([&](bool ok) { results.push_back(ok); });
  Manager().ResetRecoverCallback();
  RunUntilIdle();
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(SaveGameManagerTest, CloudCopySetAsideForComparison) {
  Manager().SetCloudSave(Bytes{1, 2, 3});
  EXPECT_FALSE(Manager().HasValidCloudSave());
  Manager().SetSaveFromCloudSave();  // nothing to copy: nothing happens
  EXPECT_TRUE(Manager().IsIdle());
  Manager().SetCloudSave(BlobOf({{"a", "5"}}));
  ASSERT_TRUE(Manager().HasValidCloudSave());
  EXPECT_EQ(Manager().CloudSaveGame()->GetInt("a", 0), 5);
  Manager().SetSaveFromCloudSave();
  EXPECT_EQ(Manager().GetInt("a", 0), 5);
  Manager().SetNoCloudSave();
  EXPECT_FALSE(Manager().HasValidCloudSave());
}

TEST_F(SaveGameManagerTest, SaveSystemComponentDrivesTheManager) {
  SavePrefs::SetInt("early", 1);  // the facade before the component makes the manager
  PlatformSaveManager* before = &SaveSystem::Manager();
  engine::Engine e;
  engine::Object& o = e.CreateObject("SaveSystem");
  o.AddComponent<SaveSystem>();
  EXPECT_EQ(&SaveSystem::Manager(), before);
  EXPECT_FALSE(SaveSystem::Manager().HasValue("early"));  // the wake gives a fresh store
  EXPECT_EQ(o.GetScene(), &e.PersistentScene());

  SavePrefs::SetInt("late", 2);
  SaveSystem::Manager().Save();
  for (int i = 0; i < 200 && !(SaveSystem::Manager().IsIdle() && MainThreadQueue::Instance().Pending() == 0); ++i) {
    e.Frame();
    MainThreadQueue::Instance().Poll();
  }
  EXPECT_EQ(CloudSave().GetInt("late", 0), 2);
  EXPECT_GT(SaveSystem::Manager().PlayTime(), 0.0);
}

TEST_F(SaveGameManagerTest, SelectionScreenResultIsLogged) {
  engine::SavedGameSelectionScreen shown;
  services->SavedGames().SelectionScreenShown.Subscribe([&](const engine::SavedGameSelectionScreen& s) { shown = s; });
  Manager().ShowSelectUI();
  Settle();
  EXPECT_EQ(shown.title, "Select saved game");
  EXPECT_EQ(shown.maxEntries, 5);
  EXPECT_FALSE(shown.allowCreate);
  EXPECT_TRUE(shown.allowDelete);
  EXPECT_TRUE(log.Contains("ShowSelectUI"));
  EXPECT_TRUE(log.Contains("Game save not selected"));
}

}  // namespace
