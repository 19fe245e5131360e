/*
 * Looks first for a table anywhere in the level, then goes over the level's bodies to add sensors.
 * What is already there stays as it is, so a second call adds no sensor and returns 0.
 */
#include "game/LevelCollisionSounds.h"

#include "audio/CollisionAudioEngine.h"
#include "audio/CollisionAudioSensor.h"
#include "character/Floppet.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "multiplayer/NetIdentity.h"

int LevelCollisionSounds::Give(engine::Object& levelRoot) {
  // A template that cannot be instantiated is only logged; the bodies below still get their
  // sensors.
  if (!levelRoot.GetComponentInChildren<CollisionAudioEngine>(true) &&
      !engine::SceneFile::Instantiate(kTemplate, &levelRoot))
    engine::Log::Error(std::string("No collision sounds: no template ") + kTemplate, levelRoot.Name());
  int added = 0;
  for (engine::RigidBody* body : levelRoot.GetComponentsInChildren<engine::RigidBody>(true)) {
    engine::Object& o = body->GetObject();
    // Each body its own: a crate on a pallet sounds as the crate, not as the pallet.
    if (o.GetComponent<CollisionAudioSensor>() || o.GetComponentInParent<Floppet>(true)) continue;
    // The identity may sit on an ancestor, so several bodies under one identity each get a sensor.
    if (!o.GetComponentInParent<Multiplayer::NetIdentity>(true)) continue;
    o.AddComponent<CollisionAudioSensor>();
    ++added;
  }
  return added;
}
