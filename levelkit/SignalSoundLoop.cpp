/*
 * Turns the input's magnitude into an on/off state and acts only when that state changes, so
 * repeated Process calls neither restart nor cut the sound.
 */
#include "levelkit/SignalSoundLoop.h"

#include <cmath>

#include "audio/ServoSound.h"
#include "audio/Sound2.h"

namespace FloppetAPI {

void SignalSoundLoop::OnActivated() {
  Node::OnActivated();
  // An emitter found here takes precedence, so the motor sound is looked up only without one.
  if (!sound2) sound2.Reset(GetObject().GetComponent<Sound2>());
  if (!sound2 && !servoSound) servoSound.Reset(GetObject().GetComponent<ServoSound>());
}

void SignalSoundLoop::Process() {
  Node::Process();
  const bool on = std::fabs(input.value) >= 0.5f;
  if (on == knownState) return;
  knownState = on;
  if (Sound2* s = sound2.Get()) {
    if (on)
      s->Play(false);
    else
      s->Stop();
  } else if (ServoSound* m = servoSound.Get()) {
    if (on)
      m->Play(0);
    else
      m->Stop();
  }
}

}  // namespace FloppetAPI
