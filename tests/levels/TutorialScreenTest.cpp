// The in-level video screen's folding, its retry of a refused Show, its subtitles and its mesh.
#include <gtest/gtest.h>

#include "audio/MusicManager.h"
#include "core/Console.h"
#include "core/LocalizationManager.h"
#include "engine/core/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/media/VideoTexture.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "levels/RemoteTutorial.h"
#include "levels/TutorialScreen.h"
#include "menus/SubtitleManager.h"

using namespace FloppetAPI;

namespace {

// Seconds on the fake clock. It sits at namespace scope so that the capture-free lambda in SetUp
// can read it. Run moves it forward, and so does the hand-written loop in the retry test, which
// steps two screens.
double now = 0;

// Drives screens by hand: Make builds one that needs no video player, and Run moves the clock and
// calls Step. Googletest builds a new fixture for each test, so the engine is fresh, but the
// screen's statics are shared by the whole process and have to be set again in SetUp.
class Screens : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    now = 0;
    TutorialScreen::clock = [] { return now; };
    // A test may end with its screen still open, as NoTrackMeansNoSubtitles does. The slot is
    // emptied here so that the next test's first Show is not refused.
    TutorialScreen::playingScreen = nullptr;
    TutorialScreen::lockedVOAndSubtitles = false;
    SubtitleManager::SetSubtitle("");
  }
  void TearDown() override { engine::Log::SetEcho(true); }
  // A null srt stands for a video without a subtitle track, which is different from an empty
  // track. The returned screen has had no OnFirstFrame call from here, so tests that need the
  // player, mesh or renderer build their object themselves.
  TutorialScreen& Make(const char* srt) {
    TutorialScreen& s = engine.CreateObject("Screen").AddComponent<TutorialScreen>();
    s.videoName = "GrabTutorial";
    if (srt) {
      const std::string text = srt;
      // The string dies at the end of this block, so the track has to be parsed or copied before
      // LoadSubtitles returns.
      s.LoadSubtitles(&text);
    } else {
      s.LoadSubtitles(nullptr);
    }
    s.videoLoaded = true;  // no player: the clock stands in for the video's time
    return s;
  }
  // Frames of 1/16 s (exact in binary).
  static void Run(TutorialScreen& s, float seconds, float timeScale = 1) {
    // Because t grows by an exact binary fraction, the frame count is predictable: 1.25 s gives 20
    // frames and 0.4375 s gives 7. The small margin prevents an extra frame when seconds is
    // rounded slightly upward.
    for (float t = 0; t < seconds - 1e-4f; t += 0.0625f) {
      // The clock moves before the step, so Step sees the time at the end of its frame. It also
      // moves at time scale 0, as real time does while the game is paused.
      now += 0.0625;
      s.Step(0.0625f, timeScale);
    }
  }
  engine::Engine engine;
};

TEST_F(Screens, MeshIsTwoSidedWithMirroredBackCoordinates) {
  TutorialScreen& s = Make(nullptr);
  s.Create2SidedMesh(-2, -1, 2, 1, 0.25f, 0, 0.75f, 1);
  // Vertices 0 to 3 are the front, starting at the lower left; 4 to 7 are the same corners for the
  // back, starting at the lower right.
  const float pos[8][2] = {{-2, -1}, {-2, 1}, {2, 1}, {2, -1}, {2, -1}, {2, 1}, {-2, 1}, {-2, -1}};
  // At the right edge, x = 2, the front has u = 0.75 and the back has u = 0.25. Seen from behind,
  // left and right swap, so the picture still reads the right way round.
  const float uv[8][2] = {{0.25f, 0}, {0.25f, 1}, {0.75f, 1}, {0.75f, 0}, {0.25f, 0}, {0.25f, 1}, {0.75f, 1}, {0.75f, 0}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(s.meshVerts[i].x, pos[i][0]) << i;
    EXPECT_EQ(s.meshVerts[i].y, pos[i][1]) << i;
    EXPECT_EQ(s.meshVerts[i].z, 0) << i;
    EXPECT_EQ(s.uvs[i].x, uv[i][0]) << i;
    EXPECT_EQ(s.uvs[i].y, uv[i][1]) << i;
  }
  // Triangle 0, 1, 2 goes up and then right, while 4, 5, 6 goes up and then left. The opposite
  // winding makes the second pair face backward.
  EXPECT_EQ(TutorialScreen::kTriangles, (std::array<int, 12>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
}

TEST_F(Screens, OpensInOneAndAQuarterSecondsAndClosesInHalfASecond) {
  TutorialScreen& s = Make(nullptr);
  s.Show();
  EXPECT_EQ(TutorialScreen::playingScreen, &s);
  EXPECT_TRUE(TutorialScreen::lockedVOAndSubtitles);
  // Nineteen frames, one short of the full opening; the single frame after it must land on exactly
  // 1.
  Run(s, 1.1875f);
  EXPECT_LT(s.transitionPhase, 1);
  Run(s, 0.0625f);
  EXPECT_EQ(s.transitionPhase, 1);
  // Vertex 2 is the front's upper right corner. The mesh is centred, so a 16 by 9 screen ends at 8
  // and 4.5, while the collider holds the full width.
  EXPECT_FLOAT_EQ(s.meshVerts[2].x, 8);
  EXPECT_FLOAT_EQ(s.meshVerts[2].y, 4.5f);
  EXPECT_FLOAT_EQ(s.colliderSize.x, 16);
  s.Hide();
  // The lock is released by Hide itself, before any closing frame has run.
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
  // With 0.5 the first screen closes inside the second's one-second wait; with 1.5 the wait has
  // already run out, and the second must stay shut.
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
    // SetUp runs once for both rounds, so the static is cleared here or it could carry over into
    // the next round's first Show.
    TutorialScreen::playingScreen = nullptr;
  }
}

TEST_F(Screens, SubtitlesFollowThePlayback) {
  TutorialScreen& s = Make("1\n00:00:00,500 --> 00:00:01,500\nHi\n\n2\n00:00:02,000 --> 00:00:03,000\nBye\n");
  ASSERT_TRUE(s.subtitles);
  s.Show();
  // Video time counts from Show and not from the end of the opening. The checks fall at 0.25 s
  // (before the first cue), 0.75 s (inside it), 1.75 s (in the gap) and 2.25 s (inside the
  // second).
  Run(s, 0.25f);
  EXPECT_EQ(SubtitleManager::SubtitleText(), "");
  Run(s, 0.5f);
  // The expected line is the localized text for a key ending in the cue's number, not the words in
  // the track.
  EXPECT_EQ(SubtitleManager::SubtitleText(), ScriptLocalization::Get("SUBTITLES/Grab_1.Mobile"));
  Run(s, 1.0f);
  EXPECT_EQ(SubtitleManager::SubtitleText(), "");
  Run(s, 0.5f);
  EXPECT_EQ(SubtitleManager::SubtitleText(), ScriptLocalization::Get("SUBTITLES/Grab_2.Mobile"));
  // The remote's tutorial counts as met after two seconds of video.
  RemoteTutorial& remote = engine.CreateObject("RemoteHere").AddComponent<RemoteTutorial>();
  remote.screen.Reset(&s);
  EXPECT_TRUE(remote.CheckInstantSuccess(true));
  // No frame is run after this, so Hide itself has to clear the line.
  s.Hide();
  EXPECT_EQ(SubtitleManager::SubtitleText(), "");
}

TEST_F(Screens, NoTrackMeansNoSubtitles) {
  TutorialScreen& s = Make(nullptr);
  EXPECT_FALSE(s.subtitles);
  SubtitleManager::SetSubtitle("narration");
  s.Show();  // the video takes the line
  EXPECT_EQ(SubtitleManager::SubtitleText(), "");
  // Set after Show, this line must survive 32 frames: a screen without a track may clear the line
  // on opening but must not write to it while playing.
  SubtitleManager::SetSubtitle("kept");
  Run(s, 2);
  EXPECT_EQ(SubtitleManager::SubtitleText(), "kept");
  EXPECT_EQ(s.transitionPhase, 1);
}

TEST_F(Screens, TheVideoShowsOnACopyOfTheScreensMaterialAndTheMeshAndColliderFollowTheOpening) {
  engine::Object& o = engine.CreateObject("VideoScreen");
  auto& filter = o.AddComponent<engine::MeshFilter>();
  auto& renderer = o.AddComponent<engine::MeshRenderer>();
  auto& collider = o.AddComponent<engine::BoxCollider>();
  const auto blank = engine::Material::Make("Standard", "Blank");
  renderer.SetSharedMaterial(blank);
  TutorialScreen& s = o.AddComponent<TutorialScreen>();
  s.videoName = "NoSuchTutorial";
  s.OnFirstFrame();
  ASSERT_TRUE(s.Movie()) << "the object's video player, added";
  EXPECT_TRUE(o.GetComponent<engine::AudioSource>()) << "and its sound's source";
  ASSERT_EQ(filter.SharedMesh(), s.ScreenMesh());
  ASSERT_TRUE(s.ScreenMesh());
  EXPECT_EQ(s.ScreenMesh()->VertexCount(), 8u);
  EXPECT_EQ(s.ScreenMesh()->Triangles().size(), 12u);
  EXPECT_EQ(renderer.SharedMaterial(), blank);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(s.ScreenMesh()->Vertices()[i].x, 0) << "folded to no width at first: " << i;
  s.videoLoaded = true;  // the file is missing: stand in for its preparation
  s.Show();
  // Half way through the eased opening the screen is half as wide and shows the middle half of
  // the picture, front and back.
  Run(s, 0.625f);
  // Ten of the twenty opening frames. The easing passes through 0.5 at its middle, so the half
  // width is 8 x 0.5 = 4 and u runs from 0.5 - 0.25 to 0.5 + 0.25.
  EXPECT_FLOAT_EQ(s.transitionPhase, 0.5f);
  EXPECT_FLOAT_EQ(s.meshVerts[0].x, -4);
  EXPECT_FLOAT_EQ(s.meshVerts[2].x, 4);
  EXPECT_FLOAT_EQ(s.uvs[0].x, 0.25f);
  EXPECT_FLOAT_EQ(s.uvs[2].x, 0.75f);
  EXPECT_FLOAT_EQ(s.uvs[6].x, 0.75f);
  EXPECT_FLOAT_EQ(collider.Size().x, 8);
  Run(s, 0.625f);
  ASSERT_TRUE(s.MovieMaterial());
  // The video gets a material of its own, so the blank one stays unchanged and can be put back on
  // closing.
  EXPECT_NE(s.MovieMaterial(), blank);
  EXPECT_EQ(renderer.SharedMaterial(), s.MovieMaterial());
  EXPECT_EQ(s.MovieMaterial()->MainTexture(), s.Movie()->Texture());
  EXPECT_EQ(s.MovieMaterial()->GetTexture("_EmissionMap"), s.Movie()->Texture());
  EXPECT_EQ(collider.Size().x, 16);
  EXPECT_FLOAT_EQ(collider.Size().y, 9);
  EXPECT_FLOAT_EQ(s.ScreenMesh()->Vertices()[2].x, 8);
  // Extents are half sizes. The mesh began with no width, so its bounds must be updated as the
  // vertices move.
  EXPECT_FLOAT_EQ(s.ScreenMesh()->GetBounds().extents.x, 8);
  s.Hide();
  Run(s, 0.5f);
  EXPECT_EQ(renderer.SharedMaterial(), blank) << "closed, the blank screen again";
  EXPECT_EQ(collider.Size().x, 0);
  EXPECT_EQ(s.ScreenMesh()->Vertices()[2].x, 0);
}

TEST_F(Screens, PausingTheGamePausesTheVideoAndResumingPlaysItOn) {
  engine::Object& o = engine.CreateObject("VideoScreen");
  TutorialScreen& s = o.AddComponent<TutorialScreen>();
  s.videoName = "GrabTutorial";  // the first level's video, among the game's assets
  s.OnFirstFrame();
  // Here a real player prepares the file, so the queue is polled until the screen reports it
  // loaded; if that never happens, the test stops here.
  ASSERT_TRUE(engine::MainThreadQueue::Instance().PollUntil([&] { return s.videoLoaded; }, 10.0));
  s.Show();
  Run(s, 0.5f);
  EXPECT_TRUE(s.Movie()->IsPlaying());
  // Only the time scale drops to 0. The frame time stays at 1/16 s, so the screen has to take the
  // pause from the scale.
  Run(s, 0.25f, 0);
  EXPECT_FALSE(s.Movie()->IsPlaying());
  Run(s, 0.25f, 1);
  EXPECT_TRUE(s.Movie()->IsPlaying());
}

// The level's music rests while a video plays: the screen that opens pauses the music player and
// gives it back when it closes, or when it goes while open; a refused opening leaves the music be.
TEST_F(Screens, TheMusicRestsWhileAVideoPlays) {
  // The sign gives the direction of the music's ramp: negative toward silence, positive back up at
  // a third of that speed, and zero at rest.
  constexpr float kPause = -1, kResume = 1.0f / 3.0f, kIdle = 0;
  enum class Close { Hide, Kill, Deactivate };
  for (Close close : {Close::Hide, Close::Kill, Close::Deactivate}) {
    SCOPED_TRACE(static_cast<int>(close));
    MusicManager& music = engine.CreateObject("Music").AddComponent<MusicManager>();
    // Each round makes a new manager, which must have become the shared instance, or the screens
    // would act on another one and the checks below would mean nothing.
    ASSERT_EQ(MusicManager::instance.Get(), &music);
    TutorialScreen& s = Make(nullptr);
    TutorialScreen& other = Make(nullptr);
    EXPECT_EQ(music.pauseSpeed, kIdle);
    s.Show();
    EXPECT_EQ(music.pauseSpeed, kPause) << "paused as the screen opens";
    Run(s, 1.25f);
    music.pauseSpeed = kIdle;  // as the ramp leaves it once the music is silent
    other.Show();
    EXPECT_EQ(music.pauseSpeed, kIdle) << "a refused screen neither pauses nor resumes";
    other.Hide();
    EXPECT_EQ(music.pauseSpeed, kIdle) << "hiding a screen that never opened leaves the music paused";
    if (close == Close::Hide) {
      s.Hide();
      EXPECT_EQ(music.pauseSpeed, kResume);
      // Back to idle by hand, so that a second resume during the closing frames would show up as
      // 1/3.
      music.pauseSpeed = kIdle;
      Run(s, 0.5f);
      EXPECT_EQ(music.pauseSpeed, kIdle) << "resumed once, not every frame of the closing";
    } else if (close == Close::Kill) {
      s.InstantKill();
      EXPECT_EQ(music.pauseSpeed, kResume);
      // Still stepped (a restart keeps it), it folds away over half a second.
      Run(s, 0.4375f);
      EXPECT_GT(s.transitionPhase, 0);
      Run(s, 0.0625f);
      EXPECT_EQ(s.transitionPhase, 0);
    } else {
      // No frame is stepped afterwards, so the music must resume from the deactivation itself.
      s.GetObject().SetActive(false);
      EXPECT_EQ(music.pauseSpeed, kResume);
    }
    TutorialScreen::playingScreen = nullptr;
    Console::ResetStatics();
  }
}

TEST_F(Screens, WithoutAMusicPlayerAVideoStillOpensAndCloses) {
  // With the shared instance empty, both Show and Hide have to skip the music and still complete
  // the fold.
  MusicManager::instance.Reset(nullptr);
  TutorialScreen& s = Make(nullptr);
  s.Show();
  Run(s, 1.25f);
  EXPECT_EQ(s.transitionPhase, 1);
  s.Hide();
  Run(s, 0.5f);
  EXPECT_EQ(s.transitionPhase, 0);
  EXPECT_EQ(TutorialScreen::playingScreen, nullptr);
}

}  // namespace
