#include "levelkit/SignalScriptTriggerSound1.h"

#include "audio/Sound2.h"
#include "engine/audio/AudioSource.h"

namespace FloppetAPI {

void SignalScriptTriggerSound1::OnBuilt() {
  // Never an emitter: the impact always goes to the plain source.
  sound.Reset();
  if (!scenicSound) scenicSound.Reset(GetObject().GetComponentInChildren<engine::AudioSource>(true));
}

}  // namespace FloppetAPI
