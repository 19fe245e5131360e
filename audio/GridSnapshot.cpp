#include "audio/GridSnapshot.h"

#include <algorithm>

#include "audio/AudioGrid.h"
#include "audio/Listener.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

engine::AudioMixer* GridSnapshot::Mixer() const {
  if (mixer) return mixer;
  return engine::AudioEngine::HasInstance() ? &engine::AudioEngine::Instance().Mixer() : nullptr;
}

void GridSnapshot::SetMapPath(const std::string& path) {
  mapPath_ = path;
  map = path.empty() ? nullptr : AudioGrid::LoadMap(path);
}

void GridSnapshot::FrameTick() {
  Listener* listener = Listener::instance.Get();
  engine::AudioMixer* m = Mixer();
  if (!listener || !m || !map) return;
  // A map that cannot be read gives the transparent black fallback: every weight 0, which the
  // mixer takes as "change nothing".
  const engine::Color c =
      AudioGrid::SampleMap(map.get(), *this, size, listener->GetTransform().Position(), engine::Color(0.5f, 0.5f, 0.5f, 0));
  std::vector<engine::AudioMixerSnapshot*> found;
  for (const std::string& name : snapshots) found.push_back(m->FindSnapshot(name));
  weights.assign(snapshots.size(), 0);
  const float w[6] = {Clamp01(2 * c.r - 1), Clamp01(1 - 2 * c.r), Clamp01(2 * c.g - 1),
                      Clamp01(1 - 2 * c.g), Clamp01(2 * c.b - 1), Clamp01(1 - 2 * c.b)};
  for (size_t i = 0; i < 6 && i < weights.size(); ++i) weights[i] = w[i];
  // A name the mixer does not hold takes no part (its weight would blend in nothing).
  std::vector<engine::AudioMixerSnapshot*> use;
  std::vector<float> useWeights;
  for (size_t i = 0; i < found.size(); ++i)
    if (found[i]) {
      use.push_back(found[i]);
      useWeights.push_back(weights[i]);
    }
  if (!use.empty()) m->TransitionToSnapshots(use, useWeights, engine::Time::DeltaTime());
}
