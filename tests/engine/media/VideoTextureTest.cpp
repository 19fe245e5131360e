// A video played into a texture and an audio source, headless: the offline mixer renders the
// sound block by block beside the frame loop, so picture, tone and clocks can be measured.
#include "engine/media/VideoTexture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/core/FrameLockstep.h"
#include "engine/core/Log.h"
#include "engine/media/VideoAudioBuffer.h"
#include "engine/platform/VideoPlayer.h"
#include "engine/platform/MainThreadQueue.h"
#include "tests/engine/audio/AudioTestKit.h"
#include "tests/engine/media/TestVideo.h"
#include "tests/support/TempFolder.h"

using namespace engine;
using namespace audiotest;

namespace {

bool IsRed(const Color& c) { return c.r > 0.85f && c.g < 0.15f && c.b < 0.15f; }

class VideoTextureTest : public OfflineAudio {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    if (!floppet_test::HaveVideoTool()) GTEST_SKIP() << "ffmpeg tool not installed";
    file = dir.Path() / "RedToneVideo.mp4";
    ASSERT_TRUE(floppet_test::MakeRedToneVideo(file));
  }
  void TearDown() override { MainThreadQueue::Instance().Clear(); }

  /// A screen object with an audio source (no clip) and the video component feeding it.
  VideoTexture& MakeScreen(bool withSound) {
    Object& o = scene.CreateObject("screen");
    source = &o.AddComponent<AudioSource>();
    VideoTexture& v = o.AddComponent<VideoTexture>();
    if (withSound) v.SetAudioOutput(source);
    v.SetUrl(file);
    return v;
  }
  static bool Prepare(VideoTexture& v) {
    v.Prepare();
    return MainThreadQueue::Instance().PollUntil([&] { return v.IsPrepared(); }, 10.0);
  }
  /// One frame of the loop and `audioFrames` of mixing, appended to `mix`.
  void Step(int audioFrames = 960, float frameSeconds = 0.02f) {
    scene.Frame(frameSeconds);
    auto out = Audio().Render(audioFrames);
    mix.insert(mix.end(), out.begin(), out.end());
  }

  floppet_test::TempFolder dir;
  std::filesystem::path file;
  AudioSource* source = nullptr;
  std::vector<float> mix;
};

}  // namespace

TEST_F(VideoTextureTest, PicturesReachTheTextureAndTheToneReachesTheMix) {
  VideoTexture& v = MakeScreen(true);
  std::shared_ptr<Texture2D> texture = v.Texture();
  EXPECT_EQ(texture->Width(), 1);
  ASSERT_TRUE(Prepare(v));
  v.Play();
  for (int i = 0; i < 40; ++i) Step();
  EXPECT_EQ(v.Texture(), texture) << "the texture handed out stays the one that shows the video";
  ASSERT_EQ(texture->Width(), 64);
  ASSERT_EQ(texture->Height(), 48);
  for (auto [x, y] : {std::pair{32, 24}, std::pair{1, 1}, std::pair{62, 46}})
    EXPECT_TRUE(IsRed(texture->GetPixel(x, y))) << x << "," << y;
  EXPECT_GE(v.FramesUploaded(), 18);

  // The tone (ffmpeg's sine is an eighth of full scale) on both channels, nothing at 1 kHz.
  for (int ch = 0; ch < 2; ++ch) {
    SCOPED_TRACE(ch);
    double a440 = ToneAmplitude(mix, ch, 440, kRate / 10);
    EXPECT_GT(a440, 0.05);
    EXPECT_LT(ToneAmplitude(mix, ch, 1000, kRate / 10), a440 / 50);
  }
  EXPECT_EQ(v.AudioBuffer().FramesDropped(), 0);
}

TEST_F(VideoTextureTest, SourceTimeAdvancesWithTheFramesPausesAndStopsAtTheEnd) {
  VideoTexture& v = MakeScreen(true);
  ASSERT_TRUE(Prepare(v));
  v.Play();
  Step();
  ASSERT_TRUE(source->IsPlaying()) << "the component starts its audio output";
  for (int i = 1; i <= 25; ++i) {
    Step();
    SCOPED_TRACE(i);
    ASSERT_TRUE(v.FollowsAudio());
    // The source's time is the video's time, within a mixing block; pictures keep up with it.
    EXPECT_NEAR(v.Time(), 0.02 * i, 0.021);
    EXPECT_NEAR(source->Time(), v.Time(), 0.021);
    EXPECT_NEAR(double(v.Player().FramesDecoded()), std::floor(v.Time() * 25) + 1, 1.0);
  }

  // Paused: picture, sound and both clocks hold.
  v.Pause();
  Step();
  const float heldAt = source->Time();
  const double videoAt = v.Time();
  mix.clear();
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_TRUE(source->IsPaused());
  EXPECT_FALSE(v.FollowsAudio()) << "a paused video follows no sound";
  EXPECT_EQ(source->Time(), heldAt);
  EXPECT_EQ(v.Time(), videoAt);
  EXPECT_LT(Rms(mix, 0, 960), 1e-6);
  // Resumed: they go on from there together.
  v.Play();
  mix.clear();
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_NEAR(v.Time(), videoAt + 0.18, 0.03);
  EXPECT_NEAR(source->Time(), v.Time(), 0.021);
  EXPECT_GT(ToneAmplitude(mix, 0, 440, 960), 0.05);

  // The end of a video that does not loop stops its sound.
  int ends = 0;
  v.LoopPointReached().Subscribe([&] { ++ends; });
  for (int i = 0; i < 60 && v.IsPlaying(); ++i) Step();
  Step();
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(VideoTextureTest, SwitchedOffAndOnTheScreenPlaysOnWithItsSound) {
  VideoTexture& v = MakeScreen(true);
  ASSERT_TRUE(Prepare(v));
  v.Play();
  for (int i = 0; i < 10; ++i) Step();
  const double before = v.Time();
  v.GetObject().SetActive(false);  // the source on it stops, the video waits
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(v.Time(), before);
  v.GetObject().SetActive(true);
  mix.clear();
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_TRUE(v.FollowsAudio());
  EXPECT_NEAR(v.Time(), before + 0.18, 0.03);
  EXPECT_GT(ToneAmplitude(mix, 0, 440, 960), 0.05);
}

TEST_F(VideoTextureTest, TheVideoFollowsItsSoundWhenTheClocksDiffer) {
  VideoTexture& v = MakeScreen(true);
  ASSERT_TRUE(Prepare(v));
  v.Play();
  Step();
  // The mixer runs at half the frame loop's pace: the picture waits for the sound.
  for (int i = 0; i < 30; ++i) Step(480);
  EXPECT_NEAR(v.Time(), 30 * 0.01, 0.021);
  EXPECT_NEAR(source->Time(), v.Time(), 0.021);
}

TEST_F(VideoTextureTest, InLockstepThePictureKeepsTheFrameClockWhileTheSoundPlays) {
  VideoTexture& v = MakeScreen(true);
  ASSERT_TRUE(Prepare(v));
  FrameLockstep::Set(true);
  v.Play();
  Step();
  // The mixer runs at half the frame loop's pace, as a headless mixer on the wall clock may.
  for (int i = 0; i < 30; ++i) Step(480);
  FrameLockstep::Set(false);
  EXPECT_FALSE(v.FollowsAudio());
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(v.Time(), 31 * 0.02, 1e-3);
  EXPECT_GT(Rms(mix, 0), 0.01) << "the tone still reaches the mix";
}

TEST_F(VideoTextureTest, WithoutASoundOutputTheVideoRunsOnTheFrameClock) {
  VideoTexture& v = MakeScreen(false);
  ASSERT_TRUE(Prepare(v));
  v.Play();
  for (int i = 0; i < 10; ++i) Step(480);
  EXPECT_FALSE(v.FollowsAudio());
  EXPECT_NEAR(v.Time(), 0.2, 1e-3);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_LT(Rms(mix, 0), 1e-6);
  EXPECT_TRUE(IsRed(v.Texture()->GetPixel(10, 10)));
}

TEST_F(VideoTextureTest, GivingUpTheOutputStopsItAndFreesItsCallback) {
  VideoTexture& v = MakeScreen(true);
  ASSERT_TRUE(Prepare(v));
  v.Play();
  for (int i = 0; i < 5; ++i) Step();
  ASSERT_TRUE(source->IsPlaying());
  v.SetAudioOutput(nullptr);
  EXPECT_FALSE(source->IsPlaying());
  mix.clear();
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_LT(Rms(mix, 0, 960), 1e-6) << "silent once the block already queued has played";
  EXPECT_FALSE(v.FollowsAudio());
  // The video goes on, silent, on the frame clock.
  EXPECT_TRUE(v.IsPlaying());
}

// SDL's audio thread (dummy driver) pulls the sound while the frame loop decodes; run under
// ThreadSanitizer by CI. The screen is destroyed while the thread still mixes.
TEST(VideoTextureThreaded, SoundPlaysOnTheAudioThreadAndTheVideoFollowsIt) {
  Log::SetEcho(false);
  if (!floppet_test::HaveVideoTool()) GTEST_SKIP() << "ffmpeg tool not installed";
  floppet_test::TempFolder dir;
  auto file = dir.Path() / "RedToneVideo.mp4";
  ASSERT_TRUE(floppet_test::MakeRedToneVideo(file));
  Engine scene;
  AudioEngineOptions options;
  options.driver = "dummy";
  AudioSystem audio(options, &scene);
  Object& o = scene.CreateObject("screen");
  AudioSource& source = o.AddComponent<AudioSource>();
  VideoTexture& v = o.AddComponent<VideoTexture>();
  v.SetAudioOutput(&source);
  v.SetUrl(file);
  v.Prepare();
  ASSERT_TRUE(MainThreadQueue::Instance().PollUntil([&] { return v.IsPrepared(); }, 10.0));
  v.Play();
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (v.Time() < 0.4 && std::chrono::steady_clock::now() < until) {
    scene.Frame(0.005f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_GE(v.Time(), 0.4);
  EXPECT_TRUE(v.FollowsAudio());
  // The device mixes ahead in its own chunks: the clocks agree within a few of them.
  EXPECT_NEAR(source.Time(), v.Time(), 0.1);
  EXPECT_GT(v.FramesUploaded(), 5);
  scene.DestroyImmediate(o);
  auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
  while (std::chrono::steady_clock::now() < settle) audio.Update(0.005f);
  MainThreadQueue::Instance().Clear();
}
