// The audio engine on SDL's own audio thread (dummy driver): the sample callback runs there while
// the main thread keeps changing the source; shutdown stops and joins the thread. Run under
// ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "AudioTestKit.h"
#include "engine/audio/AudioLowPassFilter.h"

using namespace engine;
using namespace audiotest;

TEST(AudioThread, CallbackRunsOnTheAudioThreadWhileTheMainThreadChangesTheSource) {
  std::atomic<int> blocks{0};
  std::atomic<bool> otherThread{false};
  const auto mainId = std::this_thread::get_id();
  {
    Engine scene;
    AudioEngineOptions options;
    options.driver = "dummy";
    AudioSystem audio(options, &scene);
    EXPECT_FALSE(audio.Audio().Offline());
    EXPECT_THROW(audio.Audio().Render(10), std::logic_error);

    Object& o = scene.CreateObject("grains");
    auto& s = o.AddComponent<AudioSource>();
    auto& filter = o.AddComponent<AudioLowPassFilter>();
    s.SetSampleCallback([&](std::span<float> data, int channels) {
      if (std::this_thread::get_id() != mainId) otherThread = true;
      for (size_t i = 0; i < data.size(); i += static_cast<size_t>(channels)) data[i] = 0.1f;
      ++blocks;
    });
    s.Play();
    auto tone = Tone(440, 0.05f);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int i = 0;
    while (blocks < 30 && std::chrono::steady_clock::now() < until) {
      s.SetVolume(0.5f + 0.001f * float(i % 100));
      s.SetPitch(1.0f + 0.01f * float(i % 10));
      filter.SetCutoffFrequency(i % 2 ? 500.0f : 22000.0f);
      o.GetTransform().SetPosition({float(i % 7), 0, 0});
      if (i % 50 == 0) s.PlayOneShot(tone, 0.5f);
      audio.Audio().Mixer().Master().SetVolumeDb(-float(i % 6));
      audio.Audio().Mixer().Master().SetLowPassHz(i % 3 ? 22000.0f : 800.0f);
      scene.Frame(0.005f);
      ++i;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GE(blocks.load(), 30);
    EXPECT_GT(audio.Audio().DspTime(), 0.0);
    s.Stop();
  }
  // The engine is gone and its thread joined: no more blocks arrive.
  int after = blocks.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(blocks.load(), after);
  EXPECT_TRUE(otherThread.load());
}

TEST(AudioThread, SourcesDestroyedWhileTheThreadMixes) {
  // The scene goes first here: its sources drop their voices while the device keeps mixing.
  AudioEngineOptions options;
  options.driver = "dummy";
  AudioSystem audio(options);
  std::atomic<int> blocks{0};
  {
    Engine scene;
    for (int i = 0; i < 8; ++i) {
      auto& s = scene.CreateObject("s").AddComponent<AudioSource>();
      s.SetSampleCallback([&blocks](std::span<float>, int) { ++blocks; });
      s.Play();
    }
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (blocks < 40 && std::chrono::steady_clock::now() < until) {
      audio.Update(0.01f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  int after = blocks.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(blocks.load(), after);
  EXPECT_GE(after, 40);
}

TEST(AudioThread, DiskDriverWritesTheMixToAFile) {
  auto file = std::filesystem::temp_directory_path() / ("floppet-disk-" + std::to_string(::getpid()) + ".raw");
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  ::setenv("SDL_DISKAUDIODELAY", "2", 1);
  {
    AudioEngineOptions options;
    options.driver = "disk";
    AudioSystem audio(options);
    Engine scene;
    auto& s = scene.CreateObject("tone").AddComponent<AudioSource>();
    s.SetClip(Tone(1000, 1.0f));
    s.SetLoop(true);
    s.Play();
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (audio.Audio().DspTime() < 0.3 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<float> samples;
  float v;
  while (in.read(reinterpret_cast<char*>(&v), sizeof v)) samples.push_back(v);
  std::filesystem::remove(file);
  ASSERT_GT(samples.size(), size_t(kRate / 5));
  // The disk driver writes stereo floats: the tone is in there at its level.
  EXPECT_NEAR(Peak(samples, 0), 0.5, 0.02);
}

TEST(AudioThread, SourcesOutliveTheirEngine) {
  Engine scene;
  auto& s = scene.CreateObject("s").AddComponent<AudioSource>();
  s.SetClip(Tone(1000, 1));
  s.SetLoop(true);
  AudioEngineOptions offline;
  offline.offline = true;
  {
    AudioSystem audio(offline, &scene);
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
  }
  // The engine went away under the playing source: it stops, and plays again on a new one.
  EXPECT_FALSE(s.IsPlaying());
  AudioSystem again(offline, &scene);
  s.Play();
  auto out = again.Audio().Render(4800);
  EXPECT_GT(Rms(out, 0, 960), 0.3);
}
