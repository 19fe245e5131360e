#include "levelkit/SignalSoundLoop.h"

#include <cmath>

#include "audio/Sound2.h"

namespace FloppetAPI {

void SignalSoundLoop::OnActivated() {
  Node::OnActivated();
  if (!sound2) sound2.Reset(GetObject().GetComponent<Sound2>());
}

void SignalSoundLoop::Process() {
  Node::Process();
  const bool on = std::fabs(input.value) >= 0.5f;
  if (on == knownState) return;
  knownState = on;
  Sound2* s = sound2.Get();
  if (!s) return;
  if (on)
    s->Play(false);
  else
    s->Stop();
}

}  // namespace FloppetAPI
