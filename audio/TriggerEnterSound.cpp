#include "audio/TriggerEnterSound.h"

#include <algorithm>

#include "audio/Sound2.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Time.h"

void TriggerEnterSound::OnZoneEnter(engine::Collider& other) {
  // A volume that rides on a body (the zone around a swinging log) overlaps that body's own
  // colliders from the start: they are not something arriving.
  if (const engine::Collider* own = GetObject().GetComponent<engine::Collider>())
    if (own->AttachedRigidBody() && own->AttachedRigidBody() == other.AttachedRigidBody()) return;
  if (!acceptedColliders.empty() &&
      std::none_of(acceptedColliders.begin(), acceptedColliders.end(),
                   [&](const engine::Ref<engine::Collider>& c) { return c.Get() == &other; }))
    return;
  const float now = static_cast<float>(engine::Time::TimeSinceStart());
  if (now < lastSoundTime + minDelay) return;
  Sound2* sound = GetObject().GetComponent<Sound2>();
  if (!sound) return;
  sound->PlayOneShot(other.GetTransform().Position(), 1, 1, 0);
  lastSoundTime = now;
}
