// The adapter to the phone platform's game services, on the stand-in with scripted answers: the
// sign-in with its retry and the cloud load that follows each success, the list of held
// achievements, unlocks and progress on the platform's percent scale, and the statistics in the
// preference store.
#include "core/save/MobileAchievements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "core/save/SaveSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/AchievementService.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::ScriptedAnswer;
using engine::ServiceCall;
using M = MobileAchievements;

// M keeps its state in statics, so two tests would see each other's sign-ins and unlocks if SetUp
// did not start each one from a reset with services and a store of its own.
class MobileAchievementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    // The reset comes before UseServices and UseStore, so that what is handed over next is not
    // wiped by it.
    M::ResetStatics();
    services = std::make_unique<engine::GameServices>(dir.Path() / "GameServices");
    store = std::make_unique<engine::PreferenceStore>(dir.Path() / "preferences.json");
    M::UseServices(services.get());
    M::UseStore(store.get());
    // The save manager gets the same services object as M, which is why Calls can count its
    // OpenSavedGame next to the sign-ins.
    SaveSystem::ResetManager(services.get());
  }
  void TearDown() override {
    // gtest calls TearDown before it destroys the fixture's members, so M and the save manager are
    // reset while the objects behind their raw pointers still exist.
    M::ResetStatics();
    SaveSystem::ResetManager();
    // The queue is one for the whole process; an answer left in it would be delivered by the next
    // test's first Poll.
    engine::MainThreadQueue::Instance().Clear();
  }
  /// Rendered frames, with the platform's answers delivered between them.
  void Frames(int n) {
    // Poll comes first, so that an answer delivered in a round is already visible to the save
    // manager and the engine in that same round.
    for (int i = 0; i < n; ++i) {
      engine::MainThreadQueue::Instance().Poll();
      SaveSystem::Manager().Update(0.02);  // as the save system's component does each frame
      engine.Frame(0.02f);
    }
  }
  /// Signed in, with the held achievements loaded.
  void SignIn() {
    // Thirty frames leave room for the sign-in and the achievement list, which arrive one after
    // the other. A failed ASSERT_TRUE in a helper leaves only the helper; the calling test runs
    // on.
    M::Load();
    Frames(30);
    ASSERT_TRUE(M::IsLoaded);
  }
  // Runs two frames first, so that a report made just before has reached the platform's list; each
  // call therefore moves time on. An id missing from the list gives nullopt.
  std::optional<double> Percent(Achievement a) {
    Frames(2);
    for (const auto& s : services->Achievements().Snapshot())
      if (s.id == M::GetAchievementId(a)) return s.percent;
    return std::nullopt;
  }
  // The count runs from the last Script().Reset(), so a test either resets first or compares with
  // a count taken earlier.
  int Calls(ServiceCall c) const { return services->Script().Count(c); }
  /// Loads of the cloud saved game the save manager started.
  int CloudLoads() const {
    // rfind with position 0 matches only at the start of the text, and the comparison adds 1 or 0
    // for each log entry.
    int n = 0;
    for (const auto& e : log.Entries()) n += e.text.rfind("Open savegame for loading", 0) == 0;
    return n;
  }

  // Declared first, so that the folder is destroyed last, after the services and the store whose
  // paths lie inside it.
  floppet_test::TempFolder dir;
  engine::Engine engine;
  std::unique_ptr<engine::GameServices> services;
  std::unique_ptr<engine::PreferenceStore> store;
  engine::LogCapture log;
};

TEST_F(MobileAchievementsTest, ASignInThatFailsWaitsForTheRetryAndTheCloudLoadFollowsOnlyTheSuccess) {
  // Only the next sign-in gets this answer; the retry further down gets the script's normal
  // success.
  services->Script().QueueOnce(ServiceCall::Authenticate, ScriptedAnswer::Failure("no network"));
  M::Load();
  M::Load();  // a second call starts nothing more
  Frames(20);
  EXPECT_FALSE(M::IsLoaded);
  // The load stays open after the failure: IsLoading holds while IsAuthenticating has dropped, the
  // state in which RetryAuthentication is called below.
  EXPECT_TRUE(M::IsLoading);
  EXPECT_FALSE(M::IsAuthenticating);
  EXPECT_EQ(Calls(ServiceCall::Authenticate), 1);
  EXPECT_EQ(Calls(ServiceCall::OpenSavedGame), 0) << "no cloud load without a sign-in";
  EXPECT_EQ(CloudLoads(), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[MOBILE] Failed to authenticate"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[MOBILE] Error string: no network"));
  Frames(50);
  EXPECT_EQ(Calls(ServiceCall::Authenticate), 1) << "no retry until the player asks";

  M::RetryAuthentication();
  // One frame is too short for the answer to arrive, so the running sign-in can be observed.
  Frames(1);
  EXPECT_TRUE(M::IsAuthenticating) << "the retry's sign-in is under way";
  Frames(30);
  EXPECT_TRUE(M::IsLoaded);
  EXPECT_FALSE(M::IsLoading);
  EXPECT_TRUE(M::AchievementsLoaded);
  EXPECT_EQ(Calls(ServiceCall::Authenticate), 2);
  EXPECT_EQ(Calls(ServiceCall::LoadAchievements), 1);
  EXPECT_EQ(CloudLoads(), 1) << "the saved game is loaded once, after the success";
  EXPECT_TRUE(services->PopupsAtTop());
  M::Load();
  Frames(5);
  EXPECT_EQ(Calls(ServiceCall::Authenticate), 2) << "loaded: Load does nothing";
}

TEST_F(MobileAchievementsTest, TheServiceIsSetUpWithSavedGamesAndWithoutTheEmailAddress) {
  // Switched on beforehand, so that the false expected below proves that signing in turned it off.
  services->SetDebugLog(true);
  SignIn();
  EXPECT_FALSE(services->Config().requestEmail);
  EXPECT_TRUE(services->Config().enableSavedGames);
  EXPECT_FALSE(services->DebugLog());
  EXPECT_TRUE(services->IsActivated());
  // Every achievement is known to the platform, under an id of its own.
  const auto list = services->Achievements().Snapshot();
  EXPECT_EQ(list.size(), static_cast<size_t>(Achievements::kCount));
  for (const char* line : {"[MOBILE] Login", "[MOBILE] Authentication successful!", "[MOBILE] Load achievements", "[MOBILE] Loaded!"})
    EXPECT_TRUE(log.Contains(line)) << line;
}

TEST_F(MobileAchievementsTest, AlreadySignedInTheLoadFetchesTheAchievementsAtOnce) {
  // Signs in past M, whose own flags are still as after the reset.
  services->Authenticate({});
  Frames(1);
  ASSERT_TRUE(services->IsAuthenticated());
  M::Load();
  Frames(1);
  EXPECT_FALSE(M::IsAuthenticating) << "no sign-in was asked for, so none is shown as running";
  Frames(10);
  EXPECT_TRUE(M::IsLoaded);
  EXPECT_EQ(Calls(ServiceCall::Authenticate), 1) << "only the one before";
}

TEST_F(MobileAchievementsTest, AnUnlockIsLoggedEachTimeAndReportedOnceAsComplete) {
  SignIn();
  // The difference is compared, so reports made during the sign-in cannot disturb the check.
  const int before = Calls(ServiceCall::ReportProgress);
  M::UnlockAchievement(Achievement::ACH_SIEGE_BELL);
  // No frame runs between the two calls, so the repeat has to be recognised before the platform
  // has answered the first report.
  M::UnlockAchievement(Achievement::ACH_SIEGE_BELL);
  EXPECT_EQ(Calls(ServiceCall::ReportProgress), before + 1);
  EXPECT_EQ(Percent(Achievement::ACH_SIEGE_BELL), 100.0);
  size_t lines = 0;
  for (const auto& e : log.Entries()) lines += e.text == "[MOBILE] Unlocking achievement: ACH_SIEGE_BELL";
  EXPECT_EQ(lines, 2u);
  // Progress of an unlocked achievement is not reported.
  M::SetAchievementProgress(Achievement::ACH_SIEGE_BELL, 0.5f);
  EXPECT_EQ(Calls(ServiceCall::ReportProgress), before + 1);
}

TEST_F(MobileAchievementsTest, ProgressIsAFractionBelowOneReportedInThePlatformsPercent) {
  SignIn();
  const struct {
    float progress;
    std::optional<double> percent;  // none: nothing reported
  } kCases[] = {{0.25f, 25.0}, {0.999f, 99.9}, {1.0f, std::nullopt}, {1.5f, std::nullopt}};
  for (const auto& c : kCases) {
    // Clears the count, so each case expects exactly 1 or 0: 0.25 is reported as 25 percent, while
    // 1.0 is not reported at all, completion being left to UnlockAchievement.
    services->Script().Reset();
    M::SetAchievementProgress(Achievement::ACH_TRAVEL_10KM, c.progress);
    EXPECT_EQ(Calls(ServiceCall::ReportProgress), c.percent ? 1 : 0) << c.progress;
    if (c.percent) {
      ASSERT_TRUE(Percent(Achievement::ACH_TRAVEL_10KM).has_value());
      EXPECT_NEAR(*Percent(Achievement::ACH_TRAVEL_10KM), *c.percent, 1e-3) << c.progress;
    }
  }
  EXPECT_FALSE(M::unlockedAchievementIds.size()) << "progress unlocks nothing";
}

TEST_F(MobileAchievementsTest, AnAchievementThePlatformHoldsIsNeitherUnlockedAgainNorGivenProgress) {
  services->Authenticate({});
  Frames(1);
  // Reported straight to the platform, so M can learn of it only from the list it loads after its
  // own sign-in.
  services->Achievements().ReportProgress(M::GetAchievementId(Achievement::ACH_JUMP_1000), 100.0);
  Frames(1);
  services->SignOut();
  SignIn();
  ASSERT_EQ(M::unlockedAchievementIds, std::vector<std::string>{M::GetAchievementId(Achievement::ACH_JUMP_1000)});
  // Drops the direct report above from the count.
  services->Script().Reset();
  M::UnlockAchievement(Achievement::ACH_JUMP_1000);
  M::SetAchievementProgress(Achievement::ACH_JUMP_1000, 0.5f);
  EXPECT_EQ(Calls(ServiceCall::ReportProgress), 0);
}

TEST_F(MobileAchievementsTest, SignedOutNothingIsReportedButTheUnlockIsStillLogged) {
  M::UnlockAchievement(Achievement::ACH_FALL_1);
  M::SetAchievementProgress(Achievement::ACH_FALL_1000, 0.5f);
  EXPECT_EQ(Calls(ServiceCall::ReportProgress), 0);
  // The id is not remembered while signed out, so the unlock does not pass for one the platform
  // holds.
  EXPECT_TRUE(M::unlockedAchievementIds.empty());
  EXPECT_TRUE(log.Contains("[MOBILE] Unlocking achievement: ACH_FALL_1"));
}

TEST_F(MobileAchievementsTest, StatisticsLiveInThePreferenceStoreUnderTheirKeys) {
  EXPECT_EQ(M::GetStat(Stat::STAT_DUMPSTER_M), 0.0f) << "never written";
  M::SetStat(Stat::STAT_TRAVEL_M, 31.5f);
  M::SetStat(Stat::STAT_JUMP, 4);
  // Read by the literal key, which pins the name: with another key, statistics already stored
  // would read as 0.
  EXPECT_EQ(store->GetFloat("Inc000MetresTraveled"), 31.5f);
  EXPECT_EQ(store->GetFloat("Inc002Jumps"), 4.0f);
  EXPECT_EQ(M::GetStat(Stat::STAT_TRAVEL_M), 31.5f);
}

TEST_F(MobileAchievementsTest, TheOverviewIsThePlatformsOwnScreen) {
  int shown = 0;
  // No frame runs before the count is checked, so the event has to be raised within the call
  // itself.
  services->Achievements().ListScreenShown.Subscribe([&](const std::vector<engine::AchievementState>&) { ++shown; });
  M::ShowSystemAchievementsOverview();
  EXPECT_EQ(shown, 1);
}

}  // namespace
