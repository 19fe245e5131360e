#pragma once
// Every level's bodies make their collision sounds. A level that brings no surface-pair table of
// its own gets the game's (the template "CollisionAudio": a default rule per common surface, the
// impact banks and their source pool) under its root; every replicated body of the level that
// has no collision-sound sensor gets one. Only replicated bodies: a host sends each sound as an
// event of the body's identity, and a body without one would sound on the host alone (logging
// that it cannot send) while its clients stay silent. Run on every peer when a level has loaded,
// before its first reset, so host and clients register the same events in the same order.
namespace engine {
class Object;
}

namespace LevelCollisionSounds {
/// The table's template, as the game's assets name it.
inline constexpr const char* kTemplate = "CollisionAudio";
/// Gives the level below `levelRoot` its table (when it has none) and its bodies their sensors;
/// returns how many sensors it added.
int Give(engine::Object& levelRoot);
}  // namespace LevelCollisionSounds
