#pragma once
// Connects the settings' appliers (Options::Targets) to the subsystems this build has:
//  - the game audio's levels go through GameAudio (made here when none runs) to the mixer's
//    exposed volume parameters;
//  - brightness and the advanced-video switches go to every active camera's screen effects and
//    its HDR and multisampling flags, written before each frame is drawn (VideoSettingsSystem),
//    as the screen-effects director would: once the director runs, to its cameras only; before,
//    to every camera but those of screen-space canvases, which draw the menus over an already
//    finished picture;
//  - the start-up language comes from the resource catalogue's master table.
// Call HookSettings once the mixer has its layout (AudioMixer::BuildDefaultLayout); main thread.
#include "core/save/OptionsTargets.h"
#include "engine/scene/EngineSystem.h"

namespace engine {
class AudioMixer;
class Camera;
}

class QovResources;

/// The video settings as the cameras should show them; added to the engine's systems after the
/// game's own, before the renderer.
class VideoSettingsSystem : public engine::EngineSystem {
 public:
  /// The anti-aliasing kind that means the camera's own multisampling.
  static constexpr int kMultisampling = 4;

  /// Brightness 0..1 (0.5 neutral): post-exposure -1..1 stops and gamma -0.5..0.5.
  float brightness = 0.5f;
  CameraEffectsSettings effects;

  /// Writes the settings into one camera.
  void ApplyTo(engine::Camera& camera) const;
  /// The director's active cameras, or without a director every camera but the canvases' own.
  void AfterFrame() override;
};

void HookSettings(engine::AudioMixer& mixer, VideoSettingsSystem& video);
/// Undoes HookSettings (the mixer or the system is going away).
void UnhookSettings();

/// Starts the translations from the catalogue's master table (the stored language, else the
/// device's) unless they have started already. False when there is no table.
bool StartLanguage(const QovResources& resources);
