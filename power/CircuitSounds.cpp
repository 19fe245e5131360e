/*
 * Plays a connection sound at a point through one shared helper, which takes the sound as a
 * pointer to member; without a catalogue, or with that slot empty, nothing plays.
 */
#include "power/CircuitSounds.h"

#include "audio/Sound2.h"

namespace {
engine::Ref<CircuitSounds> gInstance;

void PlayAt(engine::Ref<Sound2> CircuitSounds::*which, const engine::Vector3& pos) {
  CircuitSounds* sounds = gInstance.Get();
  if (!sounds) return;
  if (Sound2* s = (sounds->*which).Get()) s->PlayOneShot(pos, 1.0f, 1.0f, 0.0f);
}
}  // namespace

CircuitSounds* CircuitSounds::Instance() { return gInstance.Get(); }

// Deactivation does not clear the instance: a catalogue stays in use until another is activated or
// it is destroyed.
void CircuitSounds::OnActivated() { gInstance = this; }

void CircuitSounds::PlugWireNoCurrent(const engine::Vector3& pos) { PlayAt(&CircuitSounds::plugWireNoCurrent, pos); }
void CircuitSounds::PlugWireCurrent(const engine::Vector3& pos) { PlayAt(&CircuitSounds::plugWireCurrent, pos); }
void CircuitSounds::UnplugWireNoCurrent(const engine::Vector3& pos) { PlayAt(&CircuitSounds::unplugWireNoCurrent, pos); }
void CircuitSounds::UplugWireCurrent(const engine::Vector3& pos) { PlayAt(&CircuitSounds::uplugWireCurrent, pos); }
void CircuitSounds::PlugWireShortCircuit(const engine::Vector3& pos) {
  PlayAt(&CircuitSounds::plugWireShortCircuit, pos);
}
