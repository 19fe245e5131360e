// The subtitle track reader and the HUD text layer's time-outs.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "menus/SrtSubtitles.h"
#include "menus/SubtitleManager.h"

namespace {

// One stamp and its expected outcome. For a refused stamp seconds is 0, because the parser must
// reset the output and not leave the caller's old value in it.
struct TimeCase {
  const char* text;
  bool ok;
  float seconds;
};

TEST(SrtSubtitles, ParsesTimeStamps) {
  // The last part counts milliseconds and is not a decimal fraction, so "1:2:3,4" is 3600 + 120 +
  // 3 + 0.004. Parts need no padding and may pass 59. The minus in "-0" is lost because the hour
  // is still zero. At the limit, 596523 h + 14 min + 7 s is exactly 2147483647 s, and one second
  // more is refused.
  const TimeCase cases[] = {
      {"00:01:02,500", true, 62.5f},
      {"1:2:3,4", true, 3723.004f},
      {"00:00:75,000", true, 75.0f},
      {"00:01:02.500", false, 0},     // three parts
      {"00:01:02,500,1", false, 0},   // five parts
      {"00:01:x2,500", false, 0},
      {"00:01:,500", false, 0},
      {"", false, 0},
      {"-0:00:01,000", true, 1.0f},
      // Whole seconds that leave the 32-bit range are refused rather than wrapping negative.
      {"596523:14:07,000", true, 2147483647.0f},
      {"596523:14:08,000", false, 0},
      {"2147483647:00:00,000", false, 0},
      {"99999999999:00:00,000", false, 0},
  };
  for (const TimeCase& c : cases) {
    // Starts at a value no case expects, so a parser that left t untouched would fail the check.
    float t = -1;
    EXPECT_EQ(SrtSubtitles::TryParseTime(c.text, t), c.ok) << c.text;
    EXPECT_FLOAT_EQ(t, c.seconds) << c.text;
  }
}

TEST(SrtSubtitles, ReadsBlocksWithEitherLineEnd) {
  for (const char* eol : {"\n", "\r\n"}) {
    const std::string e = eol;
    SrtSubtitles srt;
    // The second block's time line has text after the end time, which must not spoil the block.
    srt.Load("CarryTutorial", "1" + e + "00:00:01,000 --> 00:00:03,500" + e + "Hello" + e + "World" + e + e +
                                  "2" + e + "00:00:04,000 --> 00:00:05,000 X:1" + e + "Bye" + e);
    ASSERT_EQ(srt.lines.size(), 2u);
    EXPECT_EQ(srt.lines[0].index, 1);
    EXPECT_FLOAT_EQ(srt.lines[0].start, 1.0f);
    EXPECT_FLOAT_EQ(srt.lines[0].end, 3.5f);
    // Text lines are joined with "\r\n" whichever line end the track uses.
    EXPECT_EQ(srt.lines[0].text, "Hello\r\nWorld");
    EXPECT_EQ(srt.lines[0].key, "Carry_1");
    EXPECT_EQ(srt.lines[1].text, "Bye");
    EXPECT_EQ(srt.lines[1].key, "Carry_2");
    EXPECT_FLOAT_EQ(srt.lines[1].end, 5.0f);
  }
}

TEST(SrtSubtitles, SkipsBrokenBlocks) {
  // Only block 3 survives. The stray "x" is dropped by itself, so the "3" below it is still read
  // as a block number. Block 4 fails on its "->" arrow.
  SrtSubtitles srt;
  // A double space around the arrow, a bad stamp, a non-number, a lone number at the end.
  srt.Load("Intro", "1\n00:00:01,000  --> 00:00:02,000\nA\n\n"
                    "2\n00:00:01.000 --> 00:00:02,000\nB\n\n"
                    "x\n3\n00:00:06,000 --> 00:00:07,000\nC\n\n"
                    "4\n00:00:08,000 -> 00:00:09,000\nD\n\n5");
  ASSERT_EQ(srt.lines.size(), 1u);
  EXPECT_EQ(srt.lines[0].index, 3);
  EXPECT_EQ(srt.lines[0].text, "C");
  // A block number with a valid time line but no text ends the track.
  srt.Load("Intro", "7\n00:00:01,000 --> 00:00:02,000");
  // Load replaces the track: the line left by the previous Load is gone too.
  EXPECT_TRUE(srt.lines.empty());
  srt.Load("Intro", "");
  EXPECT_TRUE(srt.lines.empty());
  EXPECT_EQ(srt.GetLineToDisplay(1.5f), nullptr);
}

TEST(SrtSubtitles, EmptyFirstTextLineSwallowsTheNextBlock) {
  SrtSubtitles srt;
  // The line after the time line is taken as text even when it is blank. Block 1 therefore reads
  // on to the next blank line and takes in block 2's number, times and text, leaving only blocks 1
  // and 3.
  srt.Load("GrabTutorial", "1\n00:00:01,000 --> 00:00:02,000\n\n2\n00:00:03,000 --> 00:00:04,000\nNext\n\n"
                           "3\n00:00:05,000 --> 00:00:06,000\nLast\n");
  ASSERT_EQ(srt.lines.size(), 2u);
  EXPECT_EQ(srt.lines[0].text, "\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nNext");
  EXPECT_EQ(srt.lines[0].key, "Grab_1");
  EXPECT_EQ(srt.lines[1].index, 3);
}

TEST(SrtSubtitles, KeyPrefixCutsAtTheFirstTutorial) {
  EXPECT_EQ(SrtSubtitles::KeyPrefix("CarryTutorial"), "Carry");
  EXPECT_EQ(SrtSubtitles::KeyPrefix("ATutorialBTutorial"), "A");
  EXPECT_EQ(SrtSubtitles::KeyPrefix("Tutorial"), "");
  // A name without the word keys its lines by the whole name.
  EXPECT_EQ(SrtSubtitles::KeyPrefix("IntroClimb"), "IntroClimb");
  SrtSubtitles srt;
  srt.Load("IntroClimb", "9\n00:00:01,000 --> 00:00:02,000\nUp\n");
  ASSERT_EQ(srt.lines.size(), 1u);
  EXPECT_EQ(srt.lines[0].key, "IntroClimb_9");
}

// A line shows while start < t < end, with both ends excluded. At 2.5 both lines match and A wins
// by coming first in the file; at 3.0 A has just ended, so B shows.
TEST(SrtSubtitles, LineToDisplayIsStrictAndFirstInFileOrder) {
  SrtSubtitles srt;
  srt.Load("T", "1\n00:00:01,000 --> 00:00:03,000\nA\n\n2\n00:00:02,000 --> 00:00:04,000\nB\n");
  struct {
    float t;
    const char* text;
  } cases[] = {{0.5f, nullptr}, {1.0f, nullptr}, {1.5f, "A"}, {2.5f, "A"}, {3.0f, "B"}, {3.5f, "B"}, {4.0f, nullptr}};
  for (const auto& c : cases) {
    const SrtSubtitles::SrtLine* line = srt.GetLineToDisplay(c.t);
    if (!c.text) {
      EXPECT_EQ(line, nullptr) << c.t;
    } else {
      // An assertion that ends the test here, since the next check dereferences the line.
      ASSERT_NE(line, nullptr) << c.t;
      EXPECT_EQ(line->text, c.text) << c.t;
    }
  }
}

// SubtitleManager's state is static and outlives a test, so each test first clears the texts and
// time-outs left by the one before.
class SubtitleLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    SubtitleManager::ResetLines();
    SubtitleManager::SetSubtitle("");
    SubtitleManager::SetInstruction("", 0);
    SubtitleManager::ClearProgress();
    // Must come before Show, which is where the switch is applied.
    SubtitleManager::EnableSubtitles(true);
    SubtitleManager::Show();
    Run(0.1f);
  }
  // Frames of 0.1 s.
  static void Run(float seconds) {
    // The small margin stops rounding in the summed 0.1 steps from adding a frame: Run(0.2f) makes
    // two steps.
    for (float t = 0; t < seconds - 1e-4f; t += 0.1f) SubtitleManager::DismissStep(0.1f);
  }
};

TEST_F(SubtitleLayer, SubtitleTimeOuts) {
  SubtitleManager::SetSubtitle("never", 0);
  Run(60);
  EXPECT_EQ(SubtitleManager::SubtitleText(), "never");
  EXPECT_FALSE(SubtitleManager::IsDismissRunning());
  SubtitleManager::SetSubtitle("two", 2);
  // Checks sit a frame either side of the time-out, at 1.9 s and 2.1 s, so rounding in the steps
  // cannot decide the result.
  Run(1.9f);
  EXPECT_EQ(SubtitleManager::SubtitleText(), "two");
  Run(0.2f);
  EXPECT_EQ(SubtitleManager::SubtitleText(), "");
  EXPECT_EQ(SubtitleManager::SubtitleDismissTime(), SubtitleManager::kNever);
  // A later subtitle without time stops the pending time-out.
  SubtitleManager::SetSubtitle("a", 1);
  SubtitleManager::SetSubtitle("b");
  Run(5);
  EXPECT_EQ(SubtitleManager::SubtitleText(), "b");
}

TEST_F(SubtitleLayer, ProgressAndRing) {
  // A ring time of -1 drops the ring at the next step, while the text runs its own 5 s: still
  // there at 4.9 s, gone by 5.1 s.
  SubtitleManager::SetProgress("cheat", 5, -1);
  EXPECT_TRUE(SubtitleManager::GetRingState());
  Run(0.1f);
  EXPECT_FALSE(SubtitleManager::GetRingState());
  EXPECT_TRUE(SubtitleManager::CheckProgressText("cheat"));
  Run(4.8f);
  EXPECT_TRUE(SubtitleManager::CheckProgressText("cheat"));
  Run(0.2f);
  EXPECT_TRUE(SubtitleManager::CheckProgressText(""));

  SubtitleManager::SetProgress("saving", 1, 1);
  Run(0.9f);
  EXPECT_TRUE(SubtitleManager::GetRingState());
  EXPECT_TRUE(SubtitleManager::CheckProgressText("saving"));
  Run(0.2f);
  EXPECT_FALSE(SubtitleManager::GetRingState());
  EXPECT_TRUE(SubtitleManager::CheckProgressText(""));

  // The ring's time-out runs only while the text has one of its own.
  SubtitleManager::SetProgress("loading", 0, 0.5f);
  Run(3);
  EXPECT_TRUE(SubtitleManager::GetRingState());
  SubtitleManager::SetProgress("long", 10, 0.5f);
  Run(0.6f);
  EXPECT_FALSE(SubtitleManager::GetRingState());
  SubtitleManager::ClearProgress();
  EXPECT_FALSE(SubtitleManager::GetRingState());
  EXPECT_EQ(SubtitleManager::ProgressText(), "");
}

TEST_F(SubtitleLayer, InstructionClears) {
  SubtitleManager::SetInstruction("grab");
  // With a time, even 0, the text goes at the next step; without an argument, as further down, it
  // goes at once.
  SubtitleManager::ClearInstruction(0);
  EXPECT_EQ(SubtitleManager::InstructionText(), "grab");
  Run(0.1f);
  EXPECT_EQ(SubtitleManager::InstructionText(), "");

  SubtitleManager::SetInstruction("walk", 3);
  SubtitleManager::SetInstruction("walk more");  // keeps the pending time-out
  Run(2.9f);
  EXPECT_EQ(SubtitleManager::InstructionText(), "walk more");
  Run(0.2f);
  EXPECT_EQ(SubtitleManager::InstructionText(), "");

  SubtitleManager::SetInstruction("now", 10);
  SubtitleManager::ClearInstruction();
  EXPECT_EQ(SubtitleManager::InstructionText(), "");
  // Clearing at once leaves the old dismiss time in place, so that value does not tell whether a
  // text is up.
  EXPECT_FLOAT_EQ(SubtitleManager::InstructionDismissTime(), 10);
}

TEST_F(SubtitleLayer, RoutineEndsWhenNoLineHasATimeOut) {
  SubtitleManager::SetSubtitle("x", 0.3f);
  SubtitleManager::SetInstruction("y", 0.5f);
  EXPECT_TRUE(SubtitleManager::IsDismissRunning());
  Run(0.4f);
  EXPECT_EQ(SubtitleManager::SubtitleText(), "");
  EXPECT_EQ(SubtitleManager::InstructionText(), "y");
  EXPECT_TRUE(SubtitleManager::IsDismissRunning());
  Run(0.2f);
  EXPECT_EQ(SubtitleManager::InstructionText(), "");
  // Gives the routine one more step to find that no time-out is left.
  Run(0.1f);
  EXPECT_FALSE(SubtitleManager::IsDismissRunning());
}

TEST_F(SubtitleLayer, SubtitleSwitchTakesEffectAtTheNextShow) {
  EXPECT_TRUE(SubtitleManager::IsSubtitleShown());
  SubtitleManager::EnableSubtitles(false);
  EXPECT_TRUE(SubtitleManager::IsSubtitleShown());
  SubtitleManager::Hide();
  EXPECT_FALSE(SubtitleManager::IsSubtitleShown());
  EXPECT_FALSE(SubtitleManager::IsShown());
  SubtitleManager::Show();
  EXPECT_FALSE(SubtitleManager::IsSubtitleShown());
  EXPECT_TRUE(SubtitleManager::IsShown());
  SubtitleManager::EnableSubtitles(true);
  // Show applies the switch even when the layer is already up; no Hide is needed first.
  SubtitleManager::Show();
  EXPECT_TRUE(SubtitleManager::IsSubtitleShown());
}

}  // namespace
