/*
 * Plays one knock per accepted contact, after tests on impulse, source, pause and loudness in that
 * order.
 */
#include "audio/CollisionSound.h"

#include <algorithm>

#include "audio/Sound2.h"
#include "character/Floppet.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"

float CollisionSound::VolumeOf(float impulse) const {
  // With both bounds at their default 0, a contact of any strength has full loudness. Bounds of 10
  // and 30 give an impulse of 15 a loudness of 0.25.
  if (maxImpulse <= minImpulse) return impulse >= minImpulse ? 1.0f : 0.0f;
  return std::clamp((impulse - minImpulse) / (maxImpulse - minImpulse), 0.0f, 1.0f);
}

bool CollisionSound::Accepts(const engine::Collider& other) const {
  const engine::Object& o = other.GetObject();
  if (acceptPlayer) return o.GetComponentInParent<Floppet>(true) != nullptr;
  if (acceptColliders.empty() || o.CompareTag("Player")) return false;
  // Colliders are compared by identity, so another collider on a listed object does not count.
  return std::any_of(acceptColliders.begin(), acceptColliders.end(),
                     [&](const engine::Ref<engine::Collider>& c) { return c.Get() == &other; });
}

void CollisionSound::OnBuilt() {
  // An emitter assigned beforehand is kept.
  if (!sound) sound.Reset(GetObject().GetComponentInChildren<Sound2>(true));
}

void CollisionSound::OnContactEnter(const engine::Contact& contact) {
  const float impulse = contact.impulse.Magnitude();
  if (impulse < minImpulse) return;
  if (!contact.collider || !Accepts(*contact.collider)) return;
  const float now = static_cast<float>(engine::Time::TimeSinceStart());
  if (now < lastSoundTime + minDelay) return;
  const float volume = VolumeOf(impulse);
  if (volume < minVolume) return;
  Sound2* s = sound.Get();
  if (!s) return;  // nothing to play: the pause is not started either
  s->PlayOneShot(volume, 1, 0);
  lastSoundTime = now;
}

// Going back to 0 drops a running pause, provided the game time has already passed minDelay.
void CollisionSound::ResetState(int) { lastSoundTime = 0; }
