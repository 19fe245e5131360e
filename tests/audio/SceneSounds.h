#pragma once
// What a level sounds like, for the tests of levels that play the game's own samples: an offline
// sound device with the game root's routing, source pool and sample library (assets/Audio, the
// emitters bind to it by name), a listener where the test stands, and a record of every clip
// each source started, frame by frame, with the mix of that frame rendered.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "audio/AudioRouting.h"
#include "audio/SoundLibrary.h"
#include "audio/SoundSourcePool.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Engine.h"
#include "tests/engine/audio/AudioTestKit.h"

namespace audiotest {

class SceneSounds {
 public:
  /// Makes the sound root (kept across scene loads) and a listener at `ear`.
  SceneSounds(engine::Engine& scene, const engine::Vector3& ear) : audio_(Offline(), &scene) {
    audio_.Audio().Mixer().BuildDefaultLayout();
    engine::Object& root = scene.CreateObject("Audio");
    root.SetActive(false);  // the library reads its flag when it becomes active
    scene.DontDestroyOnLoad(root);
    root.AddComponent<AudioRouting>();
    library = &root.AddComponent<SoundLibrary>();
    library->isMain = true;
    scene.CreateObject("SoundSourcePool", &root).AddComponent<SoundSourcePool>();
    engine::Object& listener = scene.CreateObject("Ear", &root);
    listener.GetTransform().SetPosition(ear);
    listener.AddComponent<engine::AudioListener>();
    root.SetActive(true);
  }
  ~SceneSounds() { SoundLibrary::main = nullptr; }

  /// Renders one frame's worth of the mix (`dt` seconds) and notes the clips that started in it.
  void Listen(float dt = 0.02f) {
    lastMix = audio_.Audio().Render(static_cast<int>(dt * kRate));
    std::map<engine::AudioSource*, std::string> now;
    playingNow.clear();
    for (engine::AudioSource* s : engine::AudioSource::All()) {
      if (!s->IsPlaying() || !s->Clip()) continue;
      const std::string clip = s->Clip()->Name();
      auto was = playing_.find(s);
      if (was == playing_.end() || was->second != clip) ++starts[clip];
      now[s] = clip;
      playingNow.push_back(clip);
    }
    playing_ = std::move(now);
  }
  /// How many times clips whose names begin with `prefix` ("lever-") started.
  int Starts(const std::string& prefix) const {
    int n = 0;
    for (const auto& [clip, count] : starts)
      if (clip.rfind(prefix, 0) == 0) n += count;
    return n;
  }
  /// Whether a clip whose name begins with `prefix` plays now.
  bool Playing(const std::string& prefix) const {
    return std::any_of(playingNow.begin(), playingNow.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
  }
  /// Loudness of the last frame's mix (left channel).
  double Loudness() const { return Rms(lastMix, 0); }

  SoundLibrary* library = nullptr;
  std::map<std::string, int> starts;
  std::vector<std::string> playingNow;
  std::vector<float> lastMix;

 private:
  static engine::AudioEngineOptions Offline() {
    engine::AudioEngineOptions o;
    o.offline = true;
    return o;
  }
  engine::AudioSystem audio_;
  std::map<engine::AudioSource*, std::string> playing_;
};

}  // namespace audiotest
