/*
 * Registers the console command on the first frame and answers it by toggling the overlay, then
 * printing the state that results.
 */
#include "audio/AudioOverlayShortcut.h"

#include "audio/AudioOverlay.h"
#include "core/Console.h"

void AudioOverlayShortcut::OnFirstFrame() {
  Console::RegisterCommand(kCommand, CommandRegistry::Action([this] { OnCommand(); }), std::string(kHelp));
}

void AudioOverlayShortcut::OnCommand() {
  AudioOverlay* o = overlay.Get();
  if (!o) {
    Console::Print("no audio overlay in this scene");
    return;
  }
  o->ToggleVisibility();
  Console::Print(o->Enabled() ? "audio overlay on" : "audio overlay off");
}
