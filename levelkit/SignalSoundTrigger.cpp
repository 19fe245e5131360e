/*
 * Plays one sound per rising edge of the input, remembering the last state between Process calls.
 */
#include "levelkit/SignalSoundTrigger.h"

#include "audio/Sound2.h"
#include "engine/core/Log.h"
#include "levelkit/SignalManager.h"

namespace FloppetAPI {

void SignalSoundTrigger::OnBuilt() {
  priority = NodePriority::Frame;
  sound2.Reset(GetObject().GetComponent<Sound2>());
  if (!sound2) engine::Log::Error("SignalSoundTrigger requires a sound", GetObject().Name());
}

void SignalSoundTrigger::Process() {
  Node::Process();
  const bool on = input.value >= 0.5f;
  if (on == knownState) return;
  // Stored before the reset check, so a signal raised during a reset does not click afterwards.
  knownState = on;
  if (!on || SignalManager::skipTransitions) return;
  if (Sound2* s = sound2.Get()) s->PlayOneShot(1, 1, 0);
}

}  // namespace FloppetAPI
