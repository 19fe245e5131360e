// Tutorial blocks, their repository and narration on a fake clock: frames of 0.1 s driven
// through the blocks' own entry, exit and frame steps.
#include <gtest/gtest.h>

#include <string>

#include "core/LocalizationManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "levels/NarrativeBlock.h"
#include "levels/TutorialBlock.h"
#include "levels/TutorialRepository.h"
#include "levels/TutorialScreen.h"
#include "menus/SubtitleManager.h"
#include "multiplayer/NetGame.h"

using namespace FloppetAPI;

namespace {

// Stands in for the game clock: the blocks read this variable through the lambdas set in the
// fixture, so time passes only where a test adds to it. The tests call the entry, exit and tick
// methods themselves and then read the block's counters and the lines held by SubtitleManager.
// Text comes from a small repository whose items are matched to blocks by object name. The clock,
// the block list, the repository instance and the subtitle lines are static, so each test starts
// by setting them again.
double now = 100;

class Tutorials : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    now = 100;
    TutorialBlock::clock = [] { return now; };
    NarrativeBlock::clock = [] { return now; };
    TutorialScreen::lockedVOAndSubtitles = false;
    TutorialBlock::allBlocks.clear();
    SubtitleManager::ResetLines();
    SubtitleManager::SetInstruction("", 0);
    SubtitleManager::SetSubtitle("");
    SubtitleManager::DismissStep(0);
    engine::Object& repo = engine.CreateObject("Repository");
    engine::Object& item = engine.CreateObject("WalkHere", &repo);
    // The item fills in just the mobile term, and the expected text below is looked up from the
    // same term.
    item.AddComponent<TutorialRepositoryItem>().mobileTerm = "TUTORIAL/WALK";
    repository = &repo.AddComponent<TutorialRepository>();
    // Items are gathered when this is called, so it comes after the item is created; a test that
    // adds more items has to call it again.
    repository->CollectItems();
    TutorialRepository::instance = repository;
    expected = ScriptLocalization::Get("TUTORIAL/WALK");
  }
  void TearDown() override {
    // The repository belongs to this fixture's engine and goes away with it, so the static pointer
    // is cleared first.
    TutorialRepository::instance = nullptr;
    TutorialBlock::allBlocks.clear();
    engine::Log::SetEcho(true);
  }
  // The name differs in case from the item WalkHere, so each test that expects the text also
  // relies on a lookup that ignores case.
  TutorialBlock& Block() { return engine.CreateObject("walkhere").AddComponent<TutorialBlock>(); }
  // Frames of 0.1 s: the clock, the block and the HUD's countdown move together.
  static void Run(TutorialBlock& b, float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.1f) {
      now += 0.1;
      // A block that succeeded has switched its object off and gets no more frames, while the
      // clock and the HUD go on.
      if (b.GetObject().ActiveSelf()) b.Tick(0.1f);
      SubtitleManager::DismissStep(0.1f);
    }
  }
  // Unlike Run, this gives the block no tick: time passes for the clock and the HUD alone.
  static void Wait(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.1f) {
      now += 0.1;
      SubtitleManager::DismissStep(0.1f);
    }
  }

  engine::Engine engine;
  TutorialRepository* repository = nullptr;
  std::string expected;
};

TEST_F(Tutorials, QuickReentryIsNotCountedAndTheThirdEntryShows) {
  TutorialBlock& b = Block();
  // Far longer than the test lasts, so nonsense cannot show the block and the entry count alone
  // decides.
  b.activateNonsenseTime = 1000;
  b.PlayerEntered();
  EXPECT_EQ(b.entryCount, 1);
  b.PlayerLeft();
  Wait(0.3f);
  b.PlayerEntered();  // within 0.5 s of the exit
  EXPECT_EQ(b.entryCount, 1);
  b.PlayerLeft();
  Wait(1);
  b.PlayerEntered();
  EXPECT_EQ(b.entryCount, 2);
  EXPECT_FALSE(b.IsShown());
  b.PlayerLeft();
  Wait(1);
  b.PlayerEntered();
  EXPECT_EQ(b.entryCount, 3);
  EXPECT_TRUE(b.IsShown());
  EXPECT_TRUE(b.show);
  EXPECT_EQ(SubtitleManager::InstructionText(), expected);
  // The list holds the block while it is shown; the next test finds it empty after the exit.
  EXPECT_EQ(TutorialBlock::allBlocks.size(), 1u);
}

TEST_F(Tutorials, HidingKeepsTheLineUpForTheDismissTime) {
  struct Case {
    float shownFor;
    float clearedAfter;  // seconds after the exit; 0 = at once
  };
  // The line stays up for a minimum time counted from its showing, so a short showing leaves a
  // remainder after the exit and a long one leaves none.
  for (const Case c : {Case{0.4f, 1.1f}, Case{2.0f, 0.0f}}) {
    SCOPED_TRACE(c.shownFor);
    TutorialBlock& b = Block();
    b.activateNonsenseTime = 0.05f;
    b.PlayerEntered();
    Run(b, 0.1f);  // nonsense past its time: shown
    ASSERT_TRUE(b.IsShown());
    Run(b, c.shownFor - 0.1f);
    b.PlayerLeft();
    EXPECT_FALSE(b.IsShown());
    EXPECT_EQ(b.maxShowCount, 4);
    EXPECT_TRUE(TutorialBlock::allBlocks.empty());
    if (c.clearedAfter == 0) {
      EXPECT_EQ(SubtitleManager::InstructionText(), "");
      continue;
    }
    EXPECT_EQ(SubtitleManager::InstructionText(), expected);
    // Wait(0.95) takes ten frames, 1.0 s, and the line is still up; Wait(0.2) adds two more and it
    // is gone, so the clearing falls between 1.0 and 1.2 s after the exit.
    Wait(c.clearedAfter - 0.15f);
    EXPECT_EQ(SubtitleManager::InstructionText(), expected);
    Wait(0.2f);
    EXPECT_EQ(SubtitleManager::InstructionText(), "");
  }
}

TEST_F(Tutorials, FiveHidesAndTheInstructionNeverShowsAgain) {
  TutorialBlock& b = Block();
  b.activateNonsenseTime = 0.05f;
  b.PlayerEntered();
  Run(b, 0.1f);
  // Each exit takes one from maxShowCount, 5 down to 0. The entry at the end of the fifth round is
  // the first to find 0, so it no longer shows the block. The wait of 1 s keeps each entry clear
  // of the 0.5 s in which re-entry is not counted.
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(b.IsShown()) << i;
    b.PlayerLeft();
    Wait(1);
    b.PlayerEntered();  // failed once: every entry shows again
  }
  EXPECT_EQ(b.maxShowCount, 0);
  EXPECT_FALSE(b.IsShown());
  Wait(0.6f);
  EXPECT_EQ(SubtitleManager::InstructionText(), "");
}

TEST_F(Tutorials, SuccessSwitchesTheBlockOff) {
  // Shown past maxDisplayTime counts as success.
  TutorialBlock& shown = Block();
  shown.activateNonsenseTime = 0.05f;
  EXPECT_EQ(shown.maxDisplayTime, 30);
  shown.PlayerEntered();
  Run(shown, 0.1f);
  ASSERT_TRUE(shown.IsShown());
  // About 29.9 s in all, just under the 30 s limit; the next 0.3 s passes it and switches the
  // block off without the player leaving.
  Run(shown, 29.8f);
  EXPECT_TRUE(shown.GetObject().ActiveSelf());
  Run(shown, 0.3f);
  EXPECT_FALSE(shown.GetObject().ActiveSelf());
  EXPECT_FALSE(shown.show);
  Wait(0.1f);
  EXPECT_EQ(SubtitleManager::InstructionText(), "");

  // Outside the volume nothing counts unless a companion reports nonsense.
  TutorialBlock& outside = Block();
  outside.activateNonsenseTime = 0.25f;
  // A full second is four times the nonsense time of 0.25 s, yet the timer stays at 0. After the
  // report, 0.3 s is enough to show the block, and taking the report back hides it at once.
  Run(outside, 1);
  EXPECT_EQ(outside.nonsenseTimer, 0);
  outside.ReportNonsense();
  Run(outside, 0.3f);
  EXPECT_TRUE(outside.IsShown());
  outside.UnreportNonsense();
  EXPECT_FALSE(outside.IsShown());
  EXPECT_FALSE(outside.nonsenseDetectedExternally);
}

TEST_F(Tutorials, UnknownBlockShowsAnEmptyLine) {
  TutorialBlock& b = engine.CreateObject("Nowhere").AddComponent<TutorialBlock>();
  // An old line is put up first, so an empty text afterwards proves that showing the block
  // replaced it.
  SubtitleManager::SetInstruction("old");
  b.activateEnterCount = 1;
  b.PlayerEntered();
  EXPECT_TRUE(b.IsShown());
  EXPECT_EQ(SubtitleManager::InstructionText(), "");
}

TEST_F(Tutorials, ZoneTransitionSucceedsOnTheFrameAfterTheTarget) {
  ZoneTransitionTutorial& z = engine.CreateObject("walkhere").AddComponent<ZoneTransitionTutorial>();
  Run(z, 0.2f);
  // Reaching the target just sets a flag; the block is still on until its next tick reads the flag
  // and counts the success.
  z.OnTargetReached();
  EXPECT_TRUE(z.targetReached);
  EXPECT_TRUE(z.GetObject().ActiveSelf());
  Run(z, 0.1f);
  EXPECT_FALSE(z.GetObject().ActiveSelf());
  // Too long since the block last ran: the target does not count.
  ZoneTransitionTutorial& late = engine.CreateObject("walkhere").AddComponent<ZoneTransitionTutorial>();
  Run(late, 0.1f);
  Wait(5.1f);
  late.OnTargetReached();
  EXPECT_FALSE(late.targetReached);
}

TEST_F(Tutorials, RepositoryListsWhatWasMet) {
  struct Item {
    const char* name;
    int level, checkpoint;
    bool inPause;
    const char* term;
  };
  for (const Item& i : {Item{"A", 0, 1, true, "TUTORIAL/A"}, Item{"B", 1, 0, true, "TUTORIAL/B"},
                        Item{"C", 1, 2, true, "TUTORIAL/C"}, Item{"D", 0, 0, false, "TUTORIAL/D"}}) {
    auto& item = engine.CreateObject(i.name, &repository->GetObject()).AddComponent<TutorialRepositoryItem>();
    item.level = i.level;
    item.checkpoint = i.checkpoint;
    item.showInPause = i.inPause;
    item.mobileTerm = i.term;
  }
  repository->CollectItems();
  // Asked for level 1, checkpoint 1: A is listed for its lower level although its checkpoint is 1,
  // and B because checkpoint 0 comes before 1. C, at checkpoint 2, is left out.
  const auto shown = repository->ListShownItems(1, 1);
  std::vector<std::string> want{expected, ScriptLocalization::Get("TUTORIAL/A"), ScriptLocalization::Get("TUTORIAL/B")};
  // C lies at the position asked for; D is kept out of the pause lists.
  EXPECT_EQ(shown, want);
  EXPECT_EQ(repository->GetTutorialText("WALKHERE"), expected);
  EXPECT_EQ(repository->GetTutorialText("nobody"), "");
  EXPECT_EQ(repository->GetTutorialText("WalkHore"), "") << "as long as an item's name, and another";
}

class Narration : public Tutorials {};

TEST_F(Narration, PlaysOnceAfterTheDelayAndWaitsForTheVideo) {
  NarrativeBlock& n = engine.CreateObject("Voice").AddComponent<NarrativeBlock>();
  n.subtitle = "Hello";
  n.PlayerEntered();
  // The wait is measured on the clock, not summed over ticks, so one jump does. At 2.9 s it is too
  // early; at 3.1 s only the lock holds the line back, and once that is lifted the next tick plays
  // it without a new wait.
  now += 2.9;
  n.Tick();
  EXPECT_FALSE(n.wasPlayed);
  TutorialScreen::lockedVOAndSubtitles = true;
  now += 0.2;
  n.Tick();
  EXPECT_FALSE(n.wasPlayed);
  TutorialScreen::lockedVOAndSubtitles = false;
  n.Tick();
  EXPECT_TRUE(n.wasPlayed);
  EXPECT_EQ(SubtitleManager::SubtitleText(), "Hello");
  EXPECT_FLOAT_EQ(SubtitleManager::SubtitleDismissTime(), 5);
  // The subtitle is emptied so that a second playing would be seen.
  SubtitleManager::SetSubtitle("");
  EXPECT_FALSE(n.Play());
  n.Tick();
  EXPECT_EQ(SubtitleManager::SubtitleText(), "");

  // Leaving before the delay, or re-entering, restarts the wait.
  NarrativeBlock& m = engine.CreateObject("Voice2").AddComponent<NarrativeBlock>();
  m.PlayerEntered();
  now += 2;
  m.PlayerLeft();
  now += 2;
  // The clock is 4 s past the entry, beyond the delay, but the exit has cancelled the wait. The
  // second entry counts from zero: 2 s is too short, 3.1 s plays.
  m.Tick();
  EXPECT_FALSE(m.wasPlayed);
  m.PlayerEntered();
  now += 2;
  m.Tick();
  EXPECT_FALSE(m.wasPlayed);
  now += 1.1;
  m.Tick();
  EXPECT_TRUE(m.wasPlayed);
}

TEST_F(Narration, AClientWaitsForTheHost) {
  NarrativeBlock& n = engine.CreateObject("Voice").AddComponent<NarrativeBlock>();
  Multiplayer::NetGame::isClient = true;
  n.PlayerEntered();
  // Well past the delay, so only the client flag can be holding the line back.
  now += 10;
  n.Tick();
  EXPECT_FALSE(n.wasPlayed);
  Multiplayer::NetGame::isClient = false;
}

}  // namespace
