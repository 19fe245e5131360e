/*
 * Polls one developer key each frame and forwards its press to the audio overlay, when input and
 * overlay exist.
 */
#include "game/AudioOverlayKey.h"

#include "audio/AudioOverlayShortcut.h"
#include "engine/input/Input.h"
#include "game/DeveloperKeys.h"

void AudioOverlayKey::FrameTick() {
  if (!engine::Input::HasInstance()) return;
  if (!DeveloperKeys::Shared().Down(engine::Input::Instance(), kAction)) return;
  if (AudioOverlayShortcut* s = shortcut.Get()) s->OnCommand();
}
