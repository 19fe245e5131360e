#pragma once
// The developer's key for the audio overlay ("Audio Overlay" in the developer keys, F10 unless the
// bindings file says otherwise): the same toggle as the console's "audiooverlay" command, for a
// sound designer who tunes a level while walking through it.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class AudioOverlayShortcut;

class AudioOverlayKey : public engine::Component {
 public:
  static constexpr const char* kAction = "Audio Overlay";
  engine::Ref<AudioOverlayShortcut> shortcut;

  void FrameTick() override;
};
