/*
 * Voices the slab's cracks and falls through a replaceable function, after activation has filled
 * an unset emitter from the children; with no emitter it stays silent.
 */
#include "destruction/CrumblingFloor.h"

#include "audio/Sound2.h"
#include "engine/scene/Object.h"

std::function<void(Sound2&, float, float)> CrumblingFloor::playSound = [](Sound2& s, float volume, float pitch) {
  s.PlayOneShot(volume, pitch, 0);
};

void CrumblingFloor::OnActivated() {
  if (!sound2) sound2.Reset(GetObject().GetComponentInChildren<Sound2>(true));
  CrumblingSlab::OnActivated();
}

void CrumblingFloor::Play(float volume, float pitch) {
  if (Sound2* s = sound2.Get(); s && playSound) playSound(*s, volume, pitch);
}
