#pragma once
// Shared by the audio subsystem's tests: a scene engine with an offline audio engine, the source
// pool and routing the emitters need, and samples made of synthesised tones.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioRouting.h"
#include "audio/SoundLibrary.h"
#include "audio/SoundSourcePool.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "tests/engine/audio/AudioTestKit.h"

namespace audiotest {

/// A mono tone clip named `name` (the emitters find clips and tree ids by name).
inline std::shared_ptr<engine::AudioClip> Tone(const std::string& name, float hz, float seconds, float amp = 0.5f) {
  auto tone = Tone(hz, seconds, amp);
  return engine::AudioClip::Create(name, 1, kRate, std::vector<float>(tone->Data().begin(), tone->Data().end()));
}

class AudioScene : public testing::Test {
 protected:
  static engine::AudioEngineOptions Offline() {
    engine::AudioEngineOptions o;
    o.offline = true;
    return o;
  }
  engine::Engine scene;
  engine::AudioSystem audio{Offline(), &scene};
  SoundSourcePool* pool = nullptr;

  void SetUp() override {
    engine::Log::SetEcho(false);
    audio.Audio().Mixer().BuildDefaultLayout();
    engine::Object& root = scene.CreateObject("Audio");
    root.AddComponent<AudioRouting>();
    pool = &scene.CreateObject("SoundSourcePool", &root).AddComponent<SoundSourcePool>();
  }

  /// A loaded sample whose clips have the given ids, each a tone of its own pitch.
  std::shared_ptr<SoundLibrary::SerializedSample> MakeSample(const std::string& name, const std::vector<std::string>& ids,
                                                             float seconds = 2.0f, float crossFade = 0.1f) {
    auto s = std::make_shared<SoundLibrary::SerializedSample>();
    s->name = name;
    s->category = "Test";
    s->crossFade = crossFade;
    float hz = 300;
    for (const auto& id : ids) {
      s->AddClip("Test/" + id + ".wav", id, nullptr, Tone(id, hz, seconds));
      hz += 150;
    }
    s->loaded = true;
    return s;
  }

  /// One frame of `dt` seconds (the emitters' fades run on it).
  void Frame(float dt = 0.02f) { scene.Frame(dt); }
};

}  // namespace audiotest
