// The in-level video screen's folding, its retry of a refused Show, its subtitles and its mesh.
#include <gtest/gtest.h>

#include "core/LocalizationManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "levels/RemoteTutorial.h"
#include "levels/TutorialScreen.h"
#include "menus/SubtitleManager.h"

using namespace FloppetAPI;

namespace {

double now = 0;

class Screens : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    now = 0;
    TutorialScreen::clock = [] { return now; };
    TutorialScreen::playingScreen = nullptr;
    TutorialScreen::lockedVOAndSubtitles = false;
    SubtitleManager::SetSubtitle("");
  }
  void TearDown() override { engine::Log::SetEcho(true); }
  TutorialScreen& Make(const char* srt) {
    TutorialScreen& s = engine.CreateObject("Screen").AddComponent<TutorialScreen>();
    s.videoName = "GrabTutorial";
    if (srt) {
      const std::string text = srt;
      s.LoadSubtitles(&text);
    } else {
      s.LoadSubtitles(nullptr);
    }
    s.videoLoaded = true;  // no player: the clock stands in for the video's time
    return s;
  }
  // Frames of 1/16 s (exact in binary).
  static void Run(TutorialScreen& s, float seconds, float timeScale = 1) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.0625f) {
      now += 0.0625;
      s.Step(0.0625f, timeScale);
    }
  }
  engine::Engine engine;
};

TEST_F(Screens, MeshIsTwoSidedWithMirroredBackCoordinates) {
  TutorialScreen& s = Make(nullptr);
  s.Create2SidedMesh(-2, -1, 2, 1, 0.25f, 0, 0.75f, 1);
  const float pos[8][2] = {{-2, -1}, {-2, 1}, {2, 1}, {2, -1}, {2, -1}, {2, 1}, {-2, 1}, {-2, -1}};
  const float uv[8][2] = {{0.25f, 0}, {0.25f, 1}, {0.75f, 1}, {0.75f, 0}, {0.25f, 0}, {0.25f, 1}, {0.75f, 1}, {0.75f, 0}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(s.meshVerts[i].x, pos[i][0]) << i;
    EXPECT_EQ(s.meshVerts[i].y, pos[i][1]) << i;
    EXPECT_EQ(s.meshVerts[i].z, 0) << i;
    EXPECT_EQ(s.uvs[i].x, uv[i][0]) << i;
    EXPECT_EQ(s.uvs[i].y, uv[i][1]) << i;
  }
  EXPECT_EQ(TutorialScreen::kTriangles, (std::array<int, 12>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
}

TEST_F(Screens, OpensInOneAndAQuarterSecondsAndClosesInHalfASecond) {
  TutorialScreen& s = Make(nullptr);
  s.Show();
  EXPECT_EQ(TutorialScreen::playingScreen, &s);
  EXPECT_TRUE(TutorialScreen::lockedVOAndSubtitles);
  Run(s, 1.1875f);
  EXPECT_LT(s.transitionPhase, 1);
  Run(s, 0.0625f);
  EXPECT_EQ(s.transitionPhase, 1);
  EXPECT_FLOAT_EQ(s.meshVerts[2].x, 8);
  EXPECT_FLOAT_EQ(s.meshVerts[2].y, 4.5f);
  EXPECT_FLOAT_EQ(s.colliderSize.x, 16);
  s.Hide();
  EXPECT_FALSE(TutorialScreen::lockedVOAndSubtitles);
  Run(s, 0.4375f);
  EXPECT_GT(s.transitionPhase, 0);
  Run(s, 0.0625f);
  EXPECT_EQ(s.transitionPhase, 0);
  EXPECT_FALSE(s.inTransition);
  EXPECT_EQ(TutorialScreen::playingScreen, nullptr);
  EXPECT_EQ(s.colliderSize.x, 0);
}

TEST_F(Screens, ARefusedShowIsRetriedForOneSecond) {
  for (float closeAfter : {0.5f, 1.5f}) {
    SCOPED_TRACE(closeAfter);
    TutorialScreen& first = Make(nullptr);
    TutorialScreen& second = Make(nullptr);
    first.Show();
    Run(first, 1.25f);
    second.Show();
    EXPECT_NE(TutorialScreen::playingScreen, &second);
    EXPECT_EQ(second.pendingPlay, 1);
    // Both screens run their frames; the first closes after `closeAfter` seconds.
    for (float t = 0; t < closeAfter + 1.5f; t += 0.0625f) {
      if (t >= closeAfter && first.isVisible) first.Hide();
      now += 0.0625;
      first.Step(0.0625f, 1);
      second.Step(0.0625f, 1);
    }
    EXPECT_EQ(second.isVisible, closeAfter < 1) << "opens only when the first closes within a second";
    second.Hide();
    Run(second, 1);
    TutorialScreen::playingScreen = nullptr;
  }
}

TEST_F(Screens, SubtitlesFollowThePlayback) {
  TutorialScreen& s = Make("1\n00:00:00,500 --> 00:00:01,500\nHi\n\n2\n00:00:02,000 --> 00:00:03,000\nBye\n");
  ASSERT_TRUE(s.subtitles);
  s.Show();
  Run(s, 0.25f);
  EXPECT_EQ(SubtitleManager::SubtitleText(), "");
  Run(s, 0.5f);
  EXPECT_EQ(SubtitleManager::SubtitleText(), ScriptLocalization::Get("SUBTITLES/Grab_1.Mobile"));
  Run(s, 1.0f);
  EXPECT_EQ(SubtitleManager::SubtitleText(), "");
  Run(s, 0.5f);
  EXPECT_EQ(SubtitleManager::SubtitleText(), ScriptLocalization::Get("SUBTITLES/Grab_2.Mobile"));
  // The remote's tutorial counts as met after two seconds of video.
  RemoteTutorial& remote = engine.CreateObject("RemoteHere").AddComponent<RemoteTutorial>();
  remote.screen.Reset(&s);
  EXPECT_TRUE(remote.CheckInstantSuccess(true));
  s.Hide();
  EXPECT_EQ(SubtitleManager::SubtitleText(), "");
}

TEST_F(Screens, NoTrackMeansNoSubtitles) {
  TutorialScreen& s = Make(nullptr);
  EXPECT_FALSE(s.subtitles);
  SubtitleManager::SetSubtitle("narration");
  s.Show();  // the video takes the line
  EXPECT_EQ(SubtitleManager::SubtitleText(), "");
  SubtitleManager::SetSubtitle("kept");
  Run(s, 2);
  EXPECT_EQ(SubtitleManager::SubtitleText(), "kept");
  EXPECT_EQ(s.transitionPhase, 1);
}

}  // namespace
