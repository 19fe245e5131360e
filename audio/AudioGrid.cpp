/*
 * Turns the listener's position into target volumes for up to seven sounds each frame and moves
 * the current volumes toward them. The colour comes from the map, or from currentColor when
 * interactive. The overrides are worked out first, because their combined opacity scales down the
 * grid's own sounds. Track keeps the list of started sounds, which the overrides share.
 */
#include "audio/AudioGrid.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "audio/AudioGridOverride.h"
#include "audio/Listener.h"
#include "audio/Sound2.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

bool AudioGrid::IsPlaying(const Sound2& s) const {
  return std::any_of(playing_.begin(), playing_.end(), [&](const engine::Ref<Sound2>& r) { return r.Get() == &s; });
}

void AudioGrid::Track(Sound2& s, bool on) {
  const bool playing = IsPlaying(s);
  if (on && !playing) {
    s.Play();
    playing_.emplace_back(&s);
  } else if (!on && playing) {
    s.Stop();
    // References whose sound has been destroyed are dropped in the same pass.
    std::erase_if(playing_, [&](const engine::Ref<Sound2>& r) { return r.Get() == &s || !r; });
  }
}

void AudioGrid::SetMapPath(const std::string& path) {
  mapPath_ = path;
  // An empty path clears the map here, since LoadMap would log it as an error.
  map = path.empty() ? nullptr : LoadMap(path);
}

std::shared_ptr<engine::Texture2D> AudioGrid::LoadMap(const std::string& path) {
  const std::filesystem::path rel(path);
  // The test for ".." is on the text, so a file name such as "a..b.png" is refused too.
  if (path.empty() || rel.is_absolute() || path.find("..") != std::string::npos) {
    engine::Log::Error("[Audio] the grid map \"" + path + "\" is outside the assets");
    return nullptr;
  }
  std::ifstream in(engine::Resources::AssetsRoot() / rel, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  auto texture = engine::Texture2D::Create(1, 1);
  if (bytes.empty() || !texture->LoadImage(bytes)) {
    engine::Log::Error("[Audio] the grid map \"" + path + "\" cannot be read");
    return nullptr;
  }
  texture->SetWrapMode(engine::TextureWrapMode::Clamp);
  return texture;
}

engine::Color AudioGrid::SampleMap(const engine::Texture2D* map, const engine::Component& placed,
                                   const engine::Vector3& size, const engine::Vector3& world,
                                   const engine::Color& fallback) {
  if (!map || map->IsDestroyed() || !map->IsReadable() || size.x == 0 || size.z == 0) return fallback;
  const engine::Vector3 local = placed.GetTransform().InverseTransformPoint(world);
  // The grid's origin is the map's 0,0 corner, not its centre: with size.x 100, local x 25 reads
  // at 0.25.
  return map->GetPixelBilinear(local.x / size.x, local.z / size.z);
}

void AudioGrid::ApplyVolume(size_t i, float target) {
  if (i >= sounds.size()) return;
  Sound2* s = sounds[i].Get();
  if (!s) return;
  if (currentVolumes.size() < sounds.size()) currentVolumes.resize(sounds.size(), 0);
  Track(*s, target >= volumeTreshold);
  const float step = fadeDuration > 0 ? engine::Time::DeltaTime() / fadeDuration : 1.0f;
  float& v = currentVolumes[i];
  // With fadeDuration 2 and a frame of 0.02 s the step is 0.01; min and max stop the volume
  // exactly at the target.
  v = target > v ? std::min(target, v + step) : std::max(target, v - step);
  s->SetVolume(v);
  // The cut-off follows the target, not the faded volume. From a lowPass of 1000, a target of 0.25
  // gives 1000 + 21000 x 0.5 = 11500 Hz.
  if (i < lowPass.size()) s->SetLowPass(lowPass[i] + (22000 - lowPass[i]) * std::sqrt(Clamp01(target)));
}

void AudioGrid::OnActivated() { instance.Reset(this); }

void AudioGrid::FrameTick() {
  Listener* listener = Listener::instance.Get();
  if (!listener) return;
  const engine::Vector3 pos = listener->GetTransform().Position();
  // Passing currentColor as the fallback keeps the last colour when the map cannot be read.
  if (!interactive) currentColor = SampleMap(map.get(), *this, size, pos, currentColor);
  const engine::Color c = currentColor;
  const auto& overrides = AudioGridOverride::All();
  // One call on the lowest override is enough: it recurses through all those above it.
  const float a = overrides.empty() ? 0.0f : overrides.front()->ApplyVolume(0, pos);
  const float w = (1 - a) * c.a;
  // Red 0.75 gives the first sound 0.5 x w, while the second works out at -0.5 and is clamped to
  // 0.
  const float targets[6] = {w * Clamp01(2 * c.r - 1), w * Clamp01(1 - 2 * c.r), w * Clamp01(2 * c.g - 1),
                            w * Clamp01(1 - 2 * c.g), w * Clamp01(2 * c.b - 1), w * Clamp01(1 - 2 * c.b)};
  for (size_t i = 0; i < 6; ++i) ApplyVolume(i, targets[i]);
  if (sounds.size() > 6 && sounds[6]) ApplyVolume(6, (1 - c.a) * (1 - a));
}
