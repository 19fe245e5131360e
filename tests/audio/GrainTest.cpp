// Granular sounds: the emitter's drive, scheduling, firing and start/stop sounds on the main
// thread, and the synthesiser's block callback rendered offline and mixed on a second thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "audio/Grain.h"
#include "audio/GrainProc.h"
#include "audio/Listener.h"
#include "engine/audio/AudioSource.h"
#include "tests/audio/AudioFixture.h"

using namespace audiotest;
using FloppetAPI::Grain;
using FloppetAPI::GrainProc;

namespace {

class Granular : public AudioScene {
 protected:
  void SetUp() override {
    AudioScene::SetUp();
    ear = &scene.CreateObject("Ear");
    ear->AddComponent<Listener>();
    engine::Object& o = scene.CreateObject("Gravel");
    grain = &o.AddComponent<Grain>();
    grain->group = "Test";
    grain->SetSample(MakeSample("gravel", {"gravel"}, 0.02f));
    engine::Object& s = scene.CreateObject("Start");
    start = &s.AddComponent<Sound2>();
    start->SetSample(MakeSample("start", {"start"}, 0.1f));
    engine::Object& e = scene.CreateObject("Stop");
    stop = &e.AddComponent<Sound2>();
    stop->SetSample(MakeSample("stop", {"stop"}, 0.1f));
    Frame(0.02f);
  }
  /// Sources playing (nothing is mixed offline, so none ends) the clip named `name`.
  static int Playing(const std::string& name) {
    int n = 0;
    for (engine::AudioSource* s : engine::AudioSource::All())
      if (s->IsPlaying() && s->Clip() && s->Clip()->Name() == name) ++n;
    return n;
  }
  static int Pending(const Grain& g) {
    int n = 0;
    for (float t : g.stops) n += t > 0;
    return n;
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) Frame(0.02f);
  }
  engine::Object* ear = nullptr;
  Grain* grain = nullptr;
  Sound2 *start = nullptr, *stop = nullptr;
};

}  // namespace

TEST_F(Granular, DriveFromIntensity) {
  struct Case {
    float intensity, min, drive;
  };
  for (Case c : {Case{0.5f, 0, 0.5f}, Case{0.6f, 0.2f, 0.5f}, Case{0.1f, 0.2f, 0}, Case{2, 0, 2}, Case{0.9f, 1, 0},
                 Case{1.2f, 1, 1}}) {
    grain->intensity = c.intensity;
    grain->minIntensity = c.min;
    EXPECT_FLOAT_EQ(grain->Drive(), c.drive) << c.intensity << " over " << c.min;
  }
}

TEST_F(Granular, FullDriveMakesThirtyGrainsASecond) {
  grain->slowJitter = grain->fastJitter = 0;  // every grain one period after it is scheduled
  grain->intensity = 1;
  Run(2);
  EXPECT_GE(Playing("gravel"), 58);
  EXPECT_LE(Playing("gravel"), 60);
  // No drive schedules nothing and pending grains wait.
  grain->intensity = 0;
  grain->slowJitter = grain->fastJitter = 3;
  const int before = Playing("gravel");
  const auto pending = grain->stops;
  Run(1);
  EXPECT_EQ(Playing("gravel"), before);
  EXPECT_EQ(grain->stops, pending);
}

// A slow gravel is still gravel: at full drive the grains come at the set rate however low, one
// a second or one every two seconds; a rate of none plays nothing.
TEST_F(Granular, FullDriveKeepsToTheSetRateHoweverSlow) {
  const struct {
    float perSecond;
    int low, high;  // grains over six seconds
  } cases[] = {{1, 4, 6}, {0.5f, 1, 3}, {0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.perSecond);
    for (float& t : grain->stops) t = 0;  // nothing left pending from the row before
    const int before = Playing("gravel");
    grain->slowJitter = grain->fastJitter = 0;
    grain->frequencyAtMaxIntensity = c.perSecond;
    grain->intensity = 1;
    Run(6);
    EXPECT_GE(Playing("gravel") - before, c.low);
    EXPECT_LE(Playing("gravel") - before, c.high);
  }
}

TEST_F(Granular, AtMostTwentyPendingGrains) {
  grain->slowJitter = grain->fastJitter = 1000;
  grain->intensity = 1;
  Run(2);
  EXPECT_EQ(Pending(*grain), Grain::kSlots);
  EXPECT_EQ(Playing("gravel"), 0);
}

TEST_F(Granular, NoGrainBeyondMaxDistanceOrWithoutListener) {
  grain->slowJitter = grain->fastJitter = 0;
  grain->intensity = 1;
  grain->maxDistance = 10;
  ear->GetTransform().SetPosition({0, 0, 11});
  Run(1);
  EXPECT_EQ(Playing("gravel"), 0);
  EXPECT_LT(Pending(*grain), 3) << "due grains were dropped, not kept";
  ear->GetTransform().SetPosition({0, 0, 9});
  Run(0.5f);
  EXPECT_GT(Playing("gravel"), 10);
  const int heard = Playing("gravel");
  scene.DestroyImmediate(*ear);
  Run(0.5f);
  EXPECT_EQ(Playing("gravel"), heard);
}

TEST_F(Granular, StartAndStopSoundsWithCooldown) {
  grain->startSound = start;
  grain->stopSound = stop;
  grain->intensity = 0.5f;
  Frame(0.02f);
  EXPECT_EQ(Playing("start"), 1);
  Frame(0.02f);
  EXPECT_EQ(Playing("start"), 1) << "once per crossing";
  grain->intensity = 0;
  Frame(0.02f);
  EXPECT_EQ(Playing("stop"), 0) << "within the cooldown";
  Run(0.3f);
  grain->intensity = 0.5f;
  Frame(0.02f);
  EXPECT_EQ(Playing("start"), 2);
  Run(0.3f);
  grain->intensity = 0;
  Frame(0.02f);
  EXPECT_EQ(Playing("stop"), 1);
}

namespace {

/// A clip of constant value: each grain then adds exactly its window.
std::shared_ptr<engine::AudioClip> Flat(int frames, int channels) {
  return engine::AudioClip::Create("flat", channels, kRate, std::vector<float>(size_t(frames * channels), 1.0f));
}

class Synth : public AudioScene {
 protected:
  void SetUp() override {
    AudioScene::SetUp();
    object = &scene.CreateObject("Synth");
    source = &object->AddComponent<engine::AudioSource>();
    proc = &object->AddComponent<GrainProc>();
    proc->clip = Flat(kRate, 1);
    proc->state().play = true;
  }
  engine::Object* object = nullptr;
  engine::AudioSource* source = nullptr;
  GrainProc* proc = nullptr;
};

}  // namespace

TEST_F(Synth, FiftyTrapezoidGrainsThroughTheBlockCallback) {
  Frame(0.02f);  // first frame: prepares and hooks the callback
  source->Play();
  std::vector<float> mix = audio.Audio().Render(1024);
  // Density 1: all 50 grains start at once, a window rising over the first quarter of 441 frames.
  const auto at = [&](int frame) { return mix[size_t(frame) * 2]; };
  EXPECT_NEAR(at(0), 0, 1e-3f);
  EXPECT_NEAR(at(55), 50 * (55.0f / 441) * 4, 0.5f);
  EXPECT_NEAR(at(220), 50, 1e-3f);
  EXPECT_NEAR(mix[220 * 2 + 1], 50, 1e-3f) << "stereo: both floats";
  EXPECT_NEAR(at(400), 50 * (41.0f / 441) * 4, 0.5f);
  EXPECT_NEAR(at(441 + 220), 50, 1e-3f) << "each grain restarts after its length";
}

TEST_F(Synth, SilentWhileNotPlayingAndUntilPrepared) {
  GrainProc::State& s = proc->state();
  std::vector<float> block(64 * 2, 0.25f);
  s.MixAudioBlock(block, 2);
  EXPECT_EQ(block, std::vector<float>(64 * 2, 0.25f)) << "no samples yet: the block is left as it came";
  s.play = false;
  proc->Prepare();
  block.assign(512 * 2, 0.25f);
  s.MixAudioBlock(block, 2);
  for (float v : block) ASSERT_EQ(v, 0);
}

TEST_F(Synth, OnlyTheFirstFloatOfOtherChannelCounts) {
  proc->Prepare();
  GrainProc::State& s = proc->state();
  std::vector<float> mono(300, -1), three(300 * 3, -1);
  s.MixAudioBlock(mono, 1);
  EXPECT_NEAR(mono[220], 50, 1e-3f);
  proc->state().grainPhases.fill(0);
  s.MixAudioBlock(three, 3);
  for (size_t k = 0; k < 300; ++k) {
    ASSERT_EQ(three[k * 3 + 1], -1) << k;
    ASSERT_EQ(three[k * 3 + 2], -1) << k;
  }
}

TEST_F(Synth, LowDensityWaitsAndTuneShortensGrains) {
  GrainProc::State& s = proc->state();
  s.density = 0;
  s.tune = 2;
  proc->Prepare();
  int waiting = 0;
  for (float p : s.grainPhases) {
    EXPECT_LE(p, 0);
    EXPECT_GE(p, -5);
    waiting += p < 0;
  }
  EXPECT_GT(waiting, 40);
  for (float v : s.grainSpeed) EXPECT_FLOAT_EQ(v, 2.0f / 441);
  // Starts lie within 1 % of the clip around the scan position.
  for (float b : s.grainStarts) EXPECT_LE(b, 0.01f * (kRate - 441) + 1);
}

TEST_F(Synth, ScanPositionMovesOncePerBlockAndWraps) {
  GrainProc::State& s = proc->state();
  std::vector<float> block(16, 0);
  s.pos = 0.5f;
  s.MixAudioBlock(block, 2);
  EXPECT_FLOAT_EQ(s.pos, 0.5001f);
  s.pos = 0.99995f;
  s.MixAudioBlock(block, 2);
  EXPECT_EQ(s.pos, 0);
}

TEST_F(Synth, MixesOnAnotherThreadWhileTheOwnerTunes) {
  // The audio thread mixes from before the grains are published; the owner prepares and then
  // changes the settings. Run under ThreadSanitizer this must report no race.
  std::shared_ptr<GrainProc::State> s = proc->shared();
  std::atomic<bool> done{false};
  std::atomic<int> loud{0};
  std::thread mixer([&] {
    std::vector<float> block(256 * 2);
    while (!done.load()) {
      s->MixAudioBlock(block, 2);
      for (float v : block)
        if (v > 1) {
          ++loud;
          break;
        }
    }
  });
  proc->Prepare();
  for (int i = 0; i < 2000; ++i) {
    s->tune = 1 + (i % 3) * 0.1f;
    s->volume = 0.5f + (i % 2) * 0.5f;
    s->pos = (i % 100) / 100.0f;
  }
  for (int i = 0; i < 10000 && loud.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  done = true;
  mixer.join();
  EXPECT_GT(loud.load(), 0) << "the published grains were heard";
}
