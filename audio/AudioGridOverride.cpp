/*
 * Keeps the active overrides sorted by layer and mixes them from the top down. AudioGrid calls
 * ApplyVolume on the lowest entry; each entry asks the one above for its opacity first, then fades
 * its own sound by what is left uncovered. Activation looks up the components and enters the list,
 * deactivation and destruction leave it.
 */
#include "audio/AudioGridOverride.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioGrid.h"
#include "audio/Sound2.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace {
// References, not pointers: a scene torn down without its hooks (the end of a run) leaves no
// dangling entry for the next one.
std::vector<engine::Ref<AudioGridOverride>>& Registry() {
  static std::vector<engine::Ref<AudioGridOverride>> all;
  std::erase_if(all, [](const engine::Ref<AudioGridOverride>& r) { return !r; });
  return all;
}
void Remove(AudioGridOverride* o) {
  std::erase_if(Registry(), [o](const engine::Ref<AudioGridOverride>& r) { return r.Get() == o; });
}
}  // namespace

const std::vector<AudioGridOverride*>& AudioGridOverride::All() {
  // One list shared by all callers: the next call refills it, so copy it to keep it across calls.
  static std::vector<AudioGridOverride*> live;
  live.clear();
  for (const auto& r : Registry()) live.push_back(r.Get());
  return live;
}

float AudioGridOverride::GetOpacity(const engine::Vector3& pos) const {
  const engine::BoxCollider* box = collider.Get();
  if (!box) return 0;
  const engine::Vector3 d = GetTransform().InverseTransformPoint(pos) - box->Center();
  const engine::Vector3 half = box->Size() * 0.5f;
  float o = 1;
  // The nearest face decides, in the override's local units: 1 inside a face with innerZoneOffset
  // 2 gives 0.5. Outside the box an edge distance is negative and gives 0.
  for (float edge : {half.x - std::fabs(d.x), half.y - std::fabs(d.y), half.z - std::fabs(d.z)}) {
    const float axis = innerZoneOffset > 0 ? std::clamp(edge / innerZoneOffset, 0.0f, 1.0f) : (edge > 0 ? 1.0f : 0.0f);
    o = std::min(o, axis);
  }
  return o;
}

float AudioGridOverride::ApplyVolume(size_t idx, const engine::Vector3& pos) {
  const std::vector<AudioGridOverride*> all = All();  // a copy: the calls above rebuild the list
  // The topmost entry has nothing over it, so a is 0 and the recursion ends.
  const float a = idx + 1 < all.size() ? all[idx + 1]->ApplyVolume(idx + 1, pos) : 0.0f;
  const float o = GetOpacity(pos) * baseOpacity;
  AudioGrid* g = grid.Get();
  const float threshold = g ? g->volumeTreshold : 0.01f;
  const float fade = g ? g->fadeDuration : 2.0f;
  if (Sound2* s = sound.Get()) {
    // Tracked by its own opacity, not by the target, so a sound fully covered from above keeps
    // running at volume 0.
    if (g) {
      g->Track(*s, o >= threshold);
    }
    const float target = (1 - a) * o;
    const float step = fade > 0 ? engine::Time::DeltaTime() / fade : 1.0f;
    currentVolume = target > currentVolume ? std::min(target, currentVolume + step) : std::max(target, currentVolume - step);
    s->SetVolume(currentVolume);
  }
  // With a = 0.5 and o = 0.5 the sound's target is 0.25 and the layers together return 0.75.
  return a + (1 - a) * o;
}

void AudioGridOverride::OnActivated() {
  collider.Reset(GetObject().GetComponent<engine::BoxCollider>());
  sound.Reset(GetObject().GetComponent<Sound2>());
  grid.Reset(GetObject().GetComponentInParent<AudioGrid>());
  auto& all = Registry();
  // Removing first prevents a double entry on repeated activation. The position is chosen only
  // here, so a layer changed while active takes effect at the next activation.
  Remove(this);
  auto at = std::upper_bound(all.begin(), all.end(), layer,
                             [](float l, const engine::Ref<AudioGridOverride>& o) { return l < o->layer; });
  all.insert(at, engine::Ref<AudioGridOverride>(this));
}

void AudioGridOverride::OnDeactivated() { Remove(this); }
void AudioGridOverride::OnDestroyed() { Remove(this); }
