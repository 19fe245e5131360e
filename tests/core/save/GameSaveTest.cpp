// Campaign progress: the furthest point, the continue point and the finished campaign.
#include <gtest/gtest.h>

#include "core/save/GameSave.h"
#include "core/save/SavePrefs.h"
#include "core/save/SaveSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/StorageFolders.h"
#include "tests/support/TempFolder.h"

namespace floppet_test {
namespace {

// Gives each test its own data folder and an empty progress state. The data root, the save manager
// and savedState are static, so without the reset one test's progress would leak into the next.
class CampaignProgress : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::StorageFolders::SetDataRoot(data.Path());
    SaveSystem::ResetManager();
    GameSave::savedState = {};
  }
  // Runs before the fixture's members are destroyed, so the data root stops pointing at the
  // temporary folder while that folder still exists.
  void TearDown() override { engine::StorageFolders::SetDataRoot(std::nullopt); }
  TempFolder data;
};

TEST_F(CampaignProgress, FurthestAndContinuePoints) {
  // The first three fields are the call to make; the rest is the state expected after it.
  struct Step {
    int level, checkpoint;
    bool complete;
    int progressLevel, progressCheckpoint, lastLevel, lastCheckpoint;
  };
  // The steps build on one another, so their order matters. After (5,2), reaching (5,4) moves the
  // furthest point within the same level; finishing the game sets it to (100,0), which the later
  // (3,0) cannot lower although it does move the continue point.
  const Step steps[] = {
      {5, 2, false, 5, 2, 5, 2},
      {2, 3, false, 5, 2, 2, 3},     // behind the furthest point: the continue point still moves
      {5, 4, false, 5, 4, 5, 4},
      {16, 1, false, 16, 1, 5, 4},   // levels from 16 on never move the continue point
      {17, 0, true, 100, 0, 5, 4},   // the finished campaign
      {3, 0, false, 100, 0, 3, 0},
  };
  for (const Step& s : steps) {
    if (s.complete) GameSave::CompleteGame(s.level);
    else GameSave::PassCheckpoint(s.level, s.checkpoint);
    // No step expects -1, so an output that is never written is caught.
    int l = -1, c = -1;
    float t = -1;
    GameSave::GetProgress(l, c);
    EXPECT_EQ(l, s.progressLevel) << s.level << "," << s.checkpoint;
    EXPECT_EQ(c, s.progressCheckpoint) << s.level << "," << s.checkpoint;
    GameSave::GetLastSave(l, c, t);
    EXPECT_EQ(l, s.lastLevel) << s.level << "," << s.checkpoint;
    EXPECT_EQ(c, s.lastCheckpoint) << s.level << "," << s.checkpoint;
    EXPECT_EQ(t, 0.0f);
    // Every write pushes all four numbers into the store.
    EXPECT_EQ(SavePrefs::GetInt("progressLevel", -1), s.progressLevel);
    // The -1 default tells a missing key from a stored 0, which the last steps expect here.
    EXPECT_EQ(SavePrefs::GetInt("progressCheckpoint", -1), s.progressCheckpoint);
    EXPECT_EQ(SavePrefs::GetInt("lastSaveLevel", -1), s.lastLevel);
    EXPECT_EQ(SavePrefs::GetInt("lastSaveCheckpoint", -1), s.lastCheckpoint);
  }
}

TEST_F(CampaignProgress, ProgressMoreOrEqual) {
  GameSave::savedState.progressLevel = 5;
  GameSave::savedState.progressCheckpoint = 2;
  struct Case {
    int level, checkpoint;
    bool expected;
  };
  // Levels are compared first and checkpoints only when the levels are equal: from (5,2), the
  // point (4,9) counts as reached although 9 is above 2, and (6,0) does not.
  const Case cases[] = {{5, 2, true}, {5, 1, true}, {5, 3, false}, {4, 9, true}, {6, 0, false}};
  for (const Case& c : cases) EXPECT_EQ(GameSave::ProgressMoreOrEqual(c.level, c.checkpoint), c.expected) << c.level << "," << c.checkpoint;
  GameSave::savedState.progressLevel = 6;
  GameSave::savedState.progressCheckpoint = 0;
  EXPECT_TRUE(GameSave::ProgressMoreOrEqual(5, 2));
}

TEST_F(CampaignProgress, TheStoreIsReadBackAndMissingKeysAreZero) {
  // Run on an empty store first, then again after two keys are written: the second call must
  // replace the zeros already held in savedState.
  GameSave::Initialize();
  EXPECT_EQ(GameSave::savedState.progressLevel, 0);
  EXPECT_EQ(GameSave::savedState.lastSaveCheckpoint, 0);
  SavePrefs::SetInt("progressLevel", 7);
  SavePrefs::SetInt("lastSaveCheckpoint", 3);
  GameSave::Initialize();
  EXPECT_EQ(GameSave::savedState.progressLevel, 7);
  EXPECT_EQ(GameSave::savedState.lastSaveCheckpoint, 3);
}

}  // namespace
}  // namespace floppet_test
