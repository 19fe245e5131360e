/*
 * Plays the referenced emitter on the first frame; an unset reference plays nothing.
 */
#include "audio/StartSoundTrigger.h"

#include "audio/Sound2.h"

void StartSoundTrigger::OnFirstFrame() {
  if (Sound2* s = sound2.Get()) s->Play(loop);
}
