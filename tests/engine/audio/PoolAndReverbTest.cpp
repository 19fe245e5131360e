// The source pool's reuse order, and the reverb return driven by zone weights.
#include <gtest/gtest.h>

#include "AudioTestKit.h"
#include "engine/audio/AudioLowPassFilter.h"
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioTypes.h"
#include "engine/audio/SourcePool.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "tests/engine/audio/WavBytes.h"

using namespace engine;
using namespace audiotest;

namespace {
using PoolAndReverb = OfflineAudio;
}

TEST_F(PoolAndReverb, PoolReusesFreeThenFinishedSourcesThenMakesNew) {
  Object& root = scene.CreateObject("pool");
  SourcePool pool(root);
  AudioSource* a = pool.Acquire();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->GetObject().Name(), "pooled audio");
  EXPECT_EQ(a->GetObject().GetTransform().Parent(), &root.GetTransform());
  EXPECT_TRUE(a->GetObject().GetComponent<AudioLowPassFilter>());

  // Given back at once: stopped, clip and loop cleared, under the root, and handed out next.
  Object& emitter = scene.CreateObject("emitter");
  a->GetObject().SetParent(&emitter, false);
  a->SetClip(Tone(1000, 1));
  a->SetLoop(true);
  a->Play();
  pool.Release(*a);
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_FALSE(a->Clip());
  EXPECT_FALSE(a->Loop());
  EXPECT_EQ(a->GetObject().GetTransform().Parent(), &root.GetTransform());
  EXPECT_EQ(pool.Acquire(), a);

  // Parked while playing: not reused until it has finished.
  a->SetClip(Tone(1000, 0.05f));
  a->Play();
  pool.ReleaseWhenDone(*a);
  AudioSource* b = pool.Acquire();
  EXPECT_NE(b, a);
  EXPECT_EQ(pool.Created(), 2);
  Audio().Render(4800);
  EXPECT_EQ(pool.Acquire(), a);

  // A pooled source destroyed elsewhere is skipped.
  pool.Release(*b);
  scene.DestroyImmediate(b->GetObject());
  AudioSource* c = pool.Acquire();
  ASSERT_TRUE(c);
  EXPECT_EQ(pool.Created(), 3);
}

TEST_F(PoolAndReverb, ReverbReturnFollowsZoneWeights) {
  // A short burst; what is heard after it ends is the reverb's tail.
  AudioSource& s = MakeSource(Tone(700, 0.1f, 0.5f));
  auto tail = [&](float weight) {
    WeightedReverb zone{ReverbSettings{0, 1.5f, 0.8f, 22000, 10}, weight};
    Mixer().SetReverbZones(std::span<const WeightedReverb>(&zone, 1));
    s.Play();
    auto out = FrameAndRender(kRate / 2);
    Audio().Render(kRate);  // let any tail die away before the next case
    return Rms(out, 0, kRate / 10 + 2400);
  };
  EXPECT_LT(tail(0), 1e-5);
  double full = tail(1);
  EXPECT_GT(full, 1e-3);
  double half = tail(0.5f);
  EXPECT_NEAR(half / full, 0.5, 0.05);
  EXPECT_NEAR(Mixer().ReverbWeight(), 0.5f, 1e-6);

  // Two zones blend their settings by weight; more than full weight in sum is scaled down.
  WeightedReverb zones[] = {{ReverbSettings{0, 1.0f, 0.2f, 10000, 10}, 1}, {ReverbSettings{-6, 3.0f, 0.6f, 2000, 10}, 3}};
  Mixer().SetReverbZones(zones);
  EXPECT_NEAR(Mixer().Reverb().delay, 2.5f, 1e-5);
  EXPECT_NEAR(Mixer().Reverb().diffusion, 0.5f, 1e-5);
  EXPECT_NEAR(Mixer().Reverb().lowPass, 4000.0f, 1e-2);
  EXPECT_NEAR(DbToGain(Mixer().Reverb().levelDb), 0.25 + 0.75 * DbToGain(-6), 1e-4);
  EXPECT_FLOAT_EQ(Mixer().ReverbWeight(), 1.0f);
  Mixer().SetReverbZones({});
  EXPECT_EQ(Mixer().ReverbWeight(), 0.0f);

  // The send level of a source scales its share of the return.
  Mixer().SetReverbZones(std::span<const WeightedReverb>(&zones[0], 1));
  Audio().Render(3 * kRate);  // the earlier tails die away
  s.SetReverbZoneMix(0);
  s.Play();
  auto dry = FrameAndRender(kRate / 2);
  EXPECT_LT(Rms(dry, 0, kRate / 10 + 2400), 0.01 * full);
}

TEST(ReverbOff, NoTailIsMixedAndTheZonesAreStillBlended) {
  engine::Engine scene;
  AudioEngineOptions o;
  o.offline = true;
  o.reverb = false;
  AudioSystem audio{o, &scene};
  Object& obj = scene.CreateObject("source");
  auto& s = obj.AddComponent<AudioSource>();
  s.SetClip(Tone(700, 0.1f, 0.5f));
  WeightedReverb zone{ReverbSettings{0, 1.5f, 0.8f, 22000, 10}, 1};
  audio.Audio().Mixer().SetReverbZones(std::span<const WeightedReverb>(&zone, 1));
  EXPECT_FLOAT_EQ(audio.Audio().Mixer().ReverbWeight(), 1.0f);
  EXPECT_NEAR(audio.Audio().Mixer().Reverb().delay, 1.5f, 1e-6);
  s.Play();
  scene.Frame();
  auto out = audio.Audio().Render(kRate / 2);
  EXPECT_GT(Rms(out, 0, 0, kRate / 20), 1e-3) << "the dry sound plays";
  EXPECT_LT(Rms(out, 0, kRate / 10 + 2400), 1e-5) << "no reverb tail after it";
}

TEST_F(PoolAndReverb, SceneFileSourcePlaysOnAwakeThroughItsGroup) {
  RegisterAudioTypes();
  Mixer().BuildDefaultLayout();
  Mixer().SetFloat("MusicVolume", -6.0206f);
  // A clip in a scratch assets folder.
  auto dir = std::filesystem::temp_directory_path() / ("floppet-scene-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "sounds");
  {
    // 16-bit mono square wave at half scale, one second.
    std::vector<int16_t> square(kRate);
    for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 24) % 2 ? 16384 : -16384;
    auto b = Wav16(1, kRate, square);
    std::ofstream(dir / "sounds" / "square.wav", std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  }
  auto previous = Resources::AssetsRoot();
  Resources::SetAssetsRoot(dir);
  auto roots = SceneFile::Load(R"({"objects": [
      {"name": "Ear", "components": [{"type": "engine::AudioListener"}]},
      {"name": "Radio", "position": [0, 0, 2], "components": [
        {"type": "engine::AudioSource", "fields": {"clip": "sounds/square.wav", "playOnAwake": true, "loop": true,
          "outputGroup": "Music", "volume": 0.5, "rolloffMode": "Custom", "customRolloffCurve": [[0, 1], [1, 1]]}},
        {"type": "engine::AudioLowPassFilter", "fields": {"cutoffFrequency": 22000}}]}]})",
                               "radio.json");
  Resources::SetAssetsRoot(previous);
  std::filesystem::remove_all(dir);
  ASSERT_EQ(roots.size(), 2u);
  // Saved back with the names it was given.
  const std::string saved = SceneFile::Save(roots);
  for (const char* text : {"\"sounds/square.wav\"", "\"Music\"", "\"Custom\"", "\"playOnAwake\": true"})
    EXPECT_NE(saved.find(text), std::string::npos) << text << " in " << saved;
  AudioSource* radio = roots[1]->GetComponent<AudioSource>();
  ASSERT_TRUE(radio && radio->Clip());
  EXPECT_EQ(radio->OutputGroup(), nullptr);  // looked up when it plays
  EXPECT_FALSE(radio->IsPlaying());
  auto out = FrameAndRender(4800);  // the first frame starts it
  EXPECT_TRUE(radio->IsPlaying());
  EXPECT_EQ(radio->OutputGroup(), Mixer().FindGroup("Music"));
  // A 2D source: the 0.5 square at volume 0.5 through -6 dB is 0.125 in both ears.
  EXPECT_NEAR(Rms(out, 0, 960), 0.125, 0.002);
  EXPECT_NEAR(Rms(out, 1, 960), 0.125, 0.002);
}
