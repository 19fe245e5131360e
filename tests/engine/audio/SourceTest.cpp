// Playback of a source measured offline: start times, positions, pause, loop, one-shots, the
// sample callback and the low-pass beside a source.
#include <gtest/gtest.h>

#include <atomic>

#include "AudioTestKit.h"
#include "engine/audio/AudioLowPassFilter.h"

using namespace engine;
using namespace audiotest;

namespace {

/// A mono clip whose sample i is i / frames: its value tells the position it was read from.
std::shared_ptr<AudioClip> Ramp(int frames) {
  std::vector<float> d(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) d[static_cast<size_t>(i)] = static_cast<float>(i) / frames;
  return AudioClip::Create("ramp", 1, kRate, std::move(d));
}

using SourcePlayback = OfflineAudio;

}  // namespace

TEST_F(SourcePlayback, DelayedAndScheduledStartsLandWithinOneBlock) {
  struct Case {
    const char* what;
    bool scheduled;
    double when;  // delay in seconds, or seconds after the present DSP time
  };
  for (const Case& c : {Case{"delayed 0.25 s", false, 0.25}, Case{"delayed 0.013 s", false, 0.013},
                        Case{"scheduled 0.3 s ahead", true, 0.3}, Case{"scheduled in the past", true, -1.0}}) {
    SCOPED_TRACE(c.what);
    AudioSource& s = MakeSource(Tone(1000, 0.5f));
    Audio().Render(4800);  // the clock is not at zero
    const long base = static_cast<long>(Audio().FramesMixed());
    const long expected = base + std::max(0L, long(c.when * kRate));
    if (c.scheduled)
      s.PlayScheduled(Audio().DspTime() + c.when);
    else
      s.PlayDelayed(static_cast<float>(c.when));
    EXPECT_TRUE(s.IsPlaying());  // waiting counts as playing
    auto out = Audio().Render(kRate);
    long first = FirstSound(out);
    ASSERT_GE(first, 0);
    EXPECT_NEAR(static_cast<double>(base + first), static_cast<double>(expected), Audio().BlockFrames());
    s.Stop();
    Audio().Render(Audio().BlockFrames());
  }
}

TEST_F(SourcePlayback, PositionPauseStopAndLoop) {
  AudioSource& s = MakeSource(Ramp(kRate));  // one second
  s.SetTimeSamples(kRate / 2);
  EXPECT_EQ(s.TimeSamples(), kRate / 2);
  EXPECT_FLOAT_EQ(s.Time(), 0.5f);
  s.Play();
  auto out = Audio().Render(480);
  // Played from the middle: the first samples read about 0.5.
  EXPECT_NEAR(out[20], 0.5f, 0.01f);
  EXPECT_NEAR(s.TimeSamples(), kRate / 2 + 480, 16);

  s.Pause();
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_TRUE(s.IsPaused());
  int64_t held = s.TimeSamples();
  out = Audio().Render(4800);
  EXPECT_LT(Peak(out, 0, 64), 1e-6);  // silent while paused
  EXPECT_EQ(s.TimeSamples(), held);
  s.UnPause();
  out = Audio().Render(480);
  EXPECT_NEAR(out[40], float(held) / kRate, 0.01f);

  // Not looping: it ends, rewinds and reports so.
  Audio().Render(kRate);
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(s.TimeSamples(), 0);

  // Looping: past the end it starts over.
  s.SetLoop(true);
  s.SetTime(0.9f);
  s.Play();
  out = Audio().Render(9600);  // 0.2 s: wraps after 0.1 s
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_NEAR(out[2 * 7200], 0.05f, 0.01f);  // 0.15 s in: 0.05 s into the second pass
  s.Stop();
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(s.TimeSamples(), 0);
}

TEST_F(SourcePlayback, OneShotsAtAVolumeAndPitch) {
  AudioSource& s = MakeSource(nullptr);
  auto tone = Tone(1000, 0.5f);
  s.PlayOneShot(tone, 1.0f);
  auto full = Audio().Render(kRate);
  EXPECT_EQ(s.ActiveOneShots(), 0);
  s.PlayOneShot(tone, 0.5f);
  s.PlayOneShot(tone, 0.5f);  // two at once add up
  auto half = Audio().Render(kRate);
  EXPECT_NEAR(Rms(half, 0, 0, kRate / 4) / Rms(full, 0, 0, kRate / 4), 1.0, 0.01);
  s.PlayOneShot(tone, 0.5f);
  half = Audio().Render(kRate);
  EXPECT_NEAR(Rms(half, 0, 0, kRate / 4) / Rms(full, 0, 0, kRate / 4), 0.5, 0.01);
  s.CollectOneShots();
  EXPECT_EQ(s.ActiveOneShots(), 0);

  // At pitch 2 a half-second clip is over after a quarter second.
  s.PlayOneShot(tone, 1.0f, 2.0f);
  auto fast = Audio().Render(kRate / 2);
  EXPECT_GT(Rms(fast, 0, kRate / 10, kRate / 5), 0.3);
  EXPECT_LT(Rms(fast, 0, kRate / 4 + 960), 1e-4);
  EXPECT_EQ(s.ActiveOneShots(), 0);
}

TEST_F(SourcePlayback, SampleCallbackOutputIsWhatIsHeard) {
  AudioSource& s = MakeSource(nullptr);
  std::atomic<int> blocks{0};
  // A callback-only source: the callback writes a known ramp, stereo.
  s.SetSampleCallback([&blocks](std::span<float> data, int channels) {
    ++blocks;
    for (size_t i = 0; i < data.size(); i += static_cast<size_t>(channels)) {
      data[i] = 0.25f;
      if (channels == 2) data[i + 1] = -0.125f;
    }
  });
  s.Play();
  auto out = Audio().Render(4800);
  EXPECT_GE(blocks.load(), 9);
  for (size_t i = 100; i < 4800; i += 97) {
    EXPECT_NEAR(out[i * 2], 0.25f, 1e-4);
    EXPECT_NEAR(out[i * 2 + 1], -0.125f, 1e-4);
  }
  // On a clip the callback sees the clip's samples and may replace them: silence here.
  AudioSource& t = MakeSource(Tone(1000, 1));
  t.SetSampleCallback([](std::span<float> data, int) { std::fill(data.begin(), data.end(), 0.0f); });
  s.Stop();
  t.Play();
  out = Audio().Render(4800);
  // The few frames already queued for the stopped source play out within one block.
  EXPECT_LT(Peak(out, 0, size_t(Audio().BlockFrames()) + 16), 1e-6);
  t.SetSampleCallback({});  // cleared: the tone comes through
  out = Audio().Render(4800);
  EXPECT_GT(Rms(out, 0, 960), 0.3);
}

TEST_F(SourcePlayback, LowPassBesideTheSource) {
  AudioSource& s = MakeSource(Tone(5000, 1));
  auto& filter = s.GetObject().AddComponent<AudioLowPassFilter>();
  s.SetLoop(true);
  s.Play();
  double open = Rms(FrameAndRender(9600), 0, 2400);
  EXPECT_GT(open, 0.33);
  filter.SetCutoffFrequency(500);
  double cut = Rms(FrameAndRender(9600), 0, 2400);
  EXPECT_LT(20 * std::log10(cut / open), -20.0);

  // A distance-driven cut-off: near the listener open, far away down to 500 Hz.
  filter.SetCustomCutoffCurve(Curve::Linear(0, 1, 1, 500.0f / kLowPassOpen));
  s.SetMaxDistance(10);
  s.GetTransform().SetPosition({0, 0, 0});
  double nearRms = Rms(FrameAndRender(9600), 0, 2400);
  s.GetTransform().SetPosition({0, 0, 10});
  double farRms = Rms(FrameAndRender(9600), 0, 2400);
  EXPECT_GT(nearRms, 0.33);
  EXPECT_LT(20 * std::log10(farRms / nearRms), -20.0);
}

TEST_F(SourcePlayback, ResampledAndPitchedClipsPlayWithoutGaps) {
  struct Case {
    int rate;
    float pitch;
  };
  for (const Case& c : {Case{22050, 1.0f}, Case{44100, 1.37f}, Case{48000, 0.5f}, Case{96000, 2.5f}}) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz at pitch " << c.pitch);
    AudioSource& s = MakeSource(Tone(500, 1.0f, 0.5f, 1, c.rate));
    s.SetLoop(true);
    s.SetPitch(c.pitch);
    s.Play();
    auto out = FrameAndRender(kRate / 2);
    s.Stop();
    Audio().Render(Audio().BlockFrames());
    // Steady level block by block (a starved block would dip) ...
    const size_t block = size_t(Audio().BlockFrames());
    for (size_t b = 2; b + 1 < out.size() / 2 / block; ++b)
      EXPECT_NEAR(Rms(out, 0, b * block, (b + 1) * block), 0.3536, 0.02) << "block " << b;
    // ... at the pitched frequency (upward zero crossings over 0.4 s).
    int crossings = 0;
    for (size_t i = 4801; i < 24000; ++i) crossings += out[(i - 1) * 2] < 0 && out[i * 2] >= 0;
    EXPECT_NEAR(crossings / 0.4, 500.0 * c.pitch, 500.0 * c.pitch * 0.02 + 5);
  }
}
