/*
 * Drives the video player through a short clip that the fixture encodes with the ffmpeg tool.
 * Preparing runs in the background and reports through the main-thread queue, so a test has to
 * poll that queue before the player is ready. From then on the clock moves only by the seconds
 * passed to Update, which decodes the pictures and sound that are due and raises the events. Frame
 * counts, loop ends and amounts of sound can therefore be checked without waiting in real time.
 */
#include "engine/platform/VideoPlayer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "tests/support/TempFolder.h"
#include "tests/engine/platform/TestServers.h"

using engine::MainThreadQueue;
using engine::VideoPlayer;

namespace {

// One second of a red 64x48 picture at 25 frames a second with a 440 Hz tone at 44.1 kHz
// (resampled to the player's 48 kHz), made fresh for each test run.
class VideoPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    // A skip or a failed assertion in SetUp keeps the test body from running, so each body can
    // count on the clip being there.
    if (!floppet_test::HaveProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg tool not installed";
    file = dir.Path() / "TestVideo.mp4";
    ASSERT_EQ(floppet_test::RunProgram({"ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                        "color=c=red:size=64x48:rate=25", "-f", "lavfi", "-i",
                                        "sine=frequency=440:sample_rate=44100", "-t", "1", "-c:v", "mpeg4",
                                        "-pix_fmt", "yuv420p", "-c:a", "aac", file.string()}),
              0);
  }
  // The queue is shared by the whole process, so what one test leaves in it must not be delivered
  // during the next.
  void TearDown() override { MainThreadQueue::Instance().Clear(); }

  // Polls instead of just sleeping, because the result of preparing is delivered by the queue on
  // this thread. Gives false if that takes more than ten seconds.
  bool PrepareAndWait(VideoPlayer& p) {
    p.Prepare();
    return MainThreadQueue::Instance().PollUntil([&] { return p.IsPrepared(); }, 10.0);
  }

  floppet_test::TempFolder dir;
  std::filesystem::path file;
};

TEST_F(VideoPlayerTest, PrepareCompletesOnTheMainThread) {
  VideoPlayer player;
  player.SetUrl(file);
  int completed = 0;
  player.PrepareCompleted.Subscribe([&] { ++completed; });
  player.Prepare();
  player.Prepare();  // a second call while preparing does nothing
  // Gives the background work time to finish while nobody polls, so the event has a chance to
  // arrive too early.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(completed, 0) << "only Poll delivers the event";
  ASSERT_TRUE(MainThreadQueue::Instance().PollUntil([&] { return completed > 0; }, 10.0));
  // Had the repeated Prepare started a second run, one more poll could deliver its completion and
  // raise the count to 2.
  MainThreadQueue::Instance().Poll();
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(player.IsPrepared());
  EXPECT_EQ(player.Width(), 64);
  EXPECT_EQ(player.Height(), 48);
  EXPECT_DOUBLE_EQ(player.FrameRate(), 25.0);
  EXPECT_NEAR(player.Length(), 1.0, 0.05);
  EXPECT_TRUE(player.HasAudio());
}

// Right after preparing, before any sound is decoded, a read gives nothing and touches nothing
// (the sanitizer run checks the empty queue is never copied from).
TEST_F(VideoPlayerTest, ReadingSoundBeforeAnyIsDecodedGivesNothing) {
  VideoPlayer player;
  player.SetUrl(file);
  player.Prepare();
  ASSERT_TRUE(MainThreadQueue::Instance().PollUntil([&] { return player.IsPrepared(); }, 10.0));
  // The 7 is a marker: a read that wrote even silence would change it.
  std::vector<float> buffer(256, 7.0f);
  EXPECT_EQ(player.AudioFramesAvailable(), 0u);
  EXPECT_EQ(player.ReadAudio(buffer), 0u);
  EXPECT_EQ(player.ReadAudio(std::span<float>{}), 0u);
  EXPECT_EQ(buffer.front(), 7.0f) << "nothing written";
}

TEST_F(VideoPlayerTest, PlayingThroughGivesEveryFrameAndTheAudio) {
  VideoPlayer player;
  player.SetUrl(file);
  ASSERT_TRUE(PrepareAndWait(player));
  int ends = 0, frames = 0;
  player.LoopPointReached.Subscribe([&] { ++ends; });
  // Subscribed before Play, because Play itself delivers the first picture.
  player.FrameReady.Subscribe([&] { ++frames; });
  player.Play();
  ASSERT_EQ(frames, 1) << "the first picture is there when playback starts";
  // ReadAudio fills floats but returns a number of frames, each with one float per channel. That
  // is why the buffer size and the peak loop multiply by the channel count.
  std::vector<float> buffer(1024 * VideoPlayer::kAudioChannels);
  size_t audioFrames = 0;
  float peak = 0;
  // 400 steps of 0.01 s allow four seconds for a clip of one, so normally the end of playback
  // stops the loop; the limit is there for a player that does not end.
  for (int step = 0; step < 400 && player.IsPlaying(); ++step) {
    player.Update(0.01);
    size_t n;
    // The sound is read until none is left after each update, so the total can be compared with
    // the player's own count below.
    while ((n = player.ReadAudio(buffer)) > 0) {
      audioFrames += n;
      for (size_t i = 0; i < n * VideoPlayer::kAudioChannels; ++i) peak = std::max(peak, std::abs(buffer[i]));
    }
  }
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(player.FramesDecoded(), 25);
  EXPECT_EQ(frames, 25);
  EXPECT_NEAR(player.Time(), player.Length(), 1e-9);
  // One second at 48 kHz, give or take the encoder's padding.
  EXPECT_GT(audioFrames, 46000u);
  EXPECT_LT(audioFrames, 51000u);
  EXPECT_EQ(static_cast<int64_t>(audioFrames), player.AudioFramesDecoded());
  EXPECT_GT(peak, 0.05f);
  const auto& img = player.CurrentFrame();
  ASSERT_EQ(img.width, 64);
  ASSERT_EQ(img.format, engine::PixelFormat::RGBA32);
  // Row 24 of 48 and column 32 of 64, at four bytes a pixel: the middle of the picture, 128 bytes
  // into its row. Lossy coding shifts the pure red a little, so the colour channels are held to
  // limits and not to exact values.
  const uint8_t* centre = img.Row(24) + 4 * 32;
  EXPECT_GT(centre[0], 200);
  EXPECT_LT(centre[1], 60);
  EXPECT_LT(centre[2], 60);
  EXPECT_EQ(centre[3], 255);
}

TEST_F(VideoPlayerTest, PauseHoldsTheClockAndFramesFollowTime) {
  VideoPlayer player;
  player.SetUrl(file);
  ASSERT_TRUE(PrepareAndWait(player));
  player.Play();
  for (int i = 0; i < 10; ++i) player.Update(0.04);  // 0.4 s: frames at 0, 0.04, ..., 0.40
  EXPECT_NEAR(player.Time(), 0.4, 1e-9);
  // Ten steps of one frame each, plus the picture shown at time 0, make 11.
  EXPECT_EQ(player.FramesDecoded(), 11);
  player.Pause();
  // Half a second would bring about a dozen more frames if the clock still ran.
  player.Update(0.5);
  EXPECT_NEAR(player.Time(), 0.4, 1e-9);
  EXPECT_EQ(player.FramesDecoded(), 11);
  player.Play();
  // The clock goes on from 0.4 to 0.44, without the half second spent paused, so just one more
  // picture is due.
  player.Update(0.04);
  EXPECT_EQ(player.FramesDecoded(), 12);
}

TEST_F(VideoPlayerTest, LoopingWrapsAroundAndReportsEachEnd) {
  VideoPlayer player;
  player.SetUrl(file);
  player.SetLooping(true);
  int ends = 0;
  player.LoopPointReached.Subscribe([&] { ++ends; });
  ASSERT_TRUE(PrepareAndWait(player));
  player.Play();
  // 250 steps of 0.01 s make 2.5 s of a clip about one second long: two ends are passed and the
  // clock stands near 0.5 in the third round.
  for (int i = 0; i < 250; ++i) player.Update(0.01);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(ends, 2);
  EXPECT_LT(player.Time(), 0.6);
  EXPECT_GT(player.FramesDecoded(), 0);
}

TEST_F(VideoPlayerTest, LoopingKeepsTheWholeSoundTrackAndTheAudioRateIsSettable) {
  struct Case {
    int rate;
    double step;  // half-second steps decode the end of the sound in the update that loops
  };
  for (Case c : {Case{48000, 0.5}, Case{44100, 0.01}}) {
    SCOPED_TRACE(c.rate);
    VideoPlayer player;
    player.SetUrl(file);
    player.SetLooping(true);
    player.SetAudioSampleRate(c.rate);
    EXPECT_EQ(player.AudioSampleRate(), c.rate);
    ASSERT_TRUE(PrepareAndWait(player));
    player.Play();
    std::vector<float> buffer(1024 * VideoPlayer::kAudioChannels);
    size_t audioFrames = 0;
    int ends = 0;
    player.LoopPointReached.Subscribe([&] { ++ends; });
    for (double t = 0; ends < 3; t += c.step) {
      // Three rounds need about three seconds of steps. A player that stopped looping would
      // otherwise keep this loop running for ever.
      ASSERT_LT(t, 10.0);
      player.Update(c.step);
      while (size_t n = player.ReadAudio(buffer)) audioFrames += n;
    }
    // Three whole passes of one second each, give or take the encoder's padding and the quarter
    // of a second decoded ahead into the fourth.
    EXPECT_GT(double(audioFrames), 2.95 * c.rate);
    // At 48000 the bounds are 141600 and 163200 frames. Losing the end of the sound at each loop
    // would push the total below the first.
    EXPECT_LT(double(audioFrames), 3.4 * c.rate);
  }
  VideoPlayer player;
  // A rate below the lowest one accepted is raised to it, so 1 becomes 8000.
  player.SetAudioSampleRate(1);
  EXPECT_EQ(player.AudioSampleRate(), 8000);
}

TEST_F(VideoPlayerTest, StopReleasesAndPlayPreparesAgain) {
  VideoPlayer player;
  player.SetUrl(file);
  ASSERT_TRUE(PrepareAndWait(player));
  player.Play();
  player.Update(0.3);
  player.Stop();
  EXPECT_FALSE(player.IsPrepared());
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(player.Time(), 0.0);
  // After Stop the player is no longer prepared, so Play starts preparing by itself and playback
  // begins only while the queue is polled.
  player.Play();
  ASSERT_TRUE(MainThreadQueue::Instance().PollUntil([&] { return player.IsPlaying(); }, 10.0));
  // The count starts over with the new first picture and does not go on from the earlier run.
  EXPECT_EQ(player.FramesDecoded(), 1);
}

TEST_F(VideoPlayerTest, StopWhilePreparingDropsTheLateCompletion) {
  VideoPlayer player;
  player.SetUrl(file);
  int completed = 0;
  player.PrepareCompleted.Subscribe([&] { ++completed; });
  player.Prepare();
  player.Stop();
  // Lets the background work come to its end after the Stop, so that the poll below meets any late
  // completion, which must be ignored.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  MainThreadQueue::Instance().Poll();
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(player.IsPrepared());
}

TEST_F(VideoPlayerTest, UnreadableFilesRaiseAnError) {
  ASSERT_TRUE(std::filesystem::exists(file));
  std::filesystem::path notVideo = dir.Path() / "NotAVideo.mp4";
  {
    // The block closes the stream, so the text is on disk before the player opens the file.
    std::ofstream out(notVideo);
    out << "this is not a video";
  }
  for (auto path : {dir.Path() / "Missing.mp4", notVideo}) {
    SCOPED_TRACE(path.string());
    VideoPlayer player;
    player.SetUrl(path);
    std::string error;
    player.ErrorReceived.Subscribe([&](const std::string& e) { error = e; });
    engine::LogCapture log;
    // There is no call to Prepare: Play has to begin that itself, and its failure arrives through
    // the queue like a success would.
    player.Play();
    ASSERT_TRUE(MainThreadQueue::Instance().PollUntil([&] { return !error.empty(); }, 10.0));
    EXPECT_FALSE(player.IsPrepared());
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[Video]"));
  }
}

}  // namespace
