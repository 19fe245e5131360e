// The audio engine on SDL's own audio thread (dummy driver): the sample callback runs there while
// the main thread keeps changing the source; shutdown stops and joins the thread. Run under
// ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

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
