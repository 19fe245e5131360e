/*
 * Finds the configuration whose rules apply and picks its impact or slide rule for a contact.
 */
#include "audio/CollisionAudioSurfSurfConfig.h"

#include <cmath>
#include <unordered_set>

#include "engine/core/Log.h"

CollisionAudioSurfSurfConfig& CollisionAudioSurfSurfConfig::controlConfig() {
  CollisionAudioSurfSurfConfig* c = this;
  std::unordered_set<const CollisionAudioSurfSurfConfig*> seen{c};
  for (;;) {
    // A mirror wins over a link. If A links to B and B back to A, starting at A ends at B.
    CollisionAudioSurfSurfConfig* next = c->mirror ? c->mirror.Get() : c->link.Get();
    if (!next) return *c;
    if (!seen.insert(next).second) {
      engine::Log::Error("Collision sound configurations link in a circle", GetObject().Name());
      return *c;
    }
    c = next;
  }
}

bool CollisionAudioSurfSurfConfig::PlayImpact(CollisionAudioSensor* sensor, AudioChannel channel,
                                              const engine::Vector3& pos, float impulse, float normalVelocity,
                                              float tangentVelocity, float volume, float pitch) {
  CollisionAudioSurfSurfConfig& k = controlConfig();
  float share = 0;
  // Zero tangential speed is skipped, which avoids 0 / 0 when both speeds are zero. Normal 3 and
  // tangential 4 give 4 / 5 = 0.8, above the default 0.5, so the slide plays at speed 4.
  if (k.slide.sampleLib && tangentVelocity != 0)
    share = tangentVelocity / std::sqrt(normalVelocity * normalVelocity + tangentVelocity * tangentVelocity);
  if (share > k.slideTreshold)
    return k.slide.Play(sensor, channel, pos, impulse, tangentVelocity, volume, pitch);
  return k.hit.Play(sensor, channel, pos, impulse, normalVelocity, volume, pitch);
}
