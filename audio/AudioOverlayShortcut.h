#pragma once
// How a developer reaches the audio overlay: the scene names the overlay, and this registers the
// console command that shows and hides it.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class AudioOverlay;

class AudioOverlayShortcut : public engine::Component {
 public:
  static constexpr const char* kCommand = "audiooverlay";
  static constexpr const char* kHelp = "audiooverlay\r\nToggle the developer audio overlay";
  engine::Ref<AudioOverlay> overlay;

  void OnFirstFrame() override;
  /// The command: toggles the overlay and says which.
  void OnCommand();
};
