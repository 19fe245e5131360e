#pragma once
// What the settings steer, as hooks the steered subsystems fill when they start (the screen
// effects, the cloud renderer, the game audio, the subtitles, the music player, the player
// camera, the player manager, the touch control schemes). An empty hook is a subsystem that is
// not there; a hook whose component does not exist at the moment does nothing. The settings'
// appliers call them (Options); nothing else does.
#include <functional>

/// The screen-effect switches of the advanced video settings, in the order they are applied.
struct CameraEffectsSettings {
  int antiAliasing = 0;  ///< the anti-aliasing kind
  int ambientOcclusion = 0;
  bool hdr = false;
  bool exposure = false;
  bool bloom = false;
  bool depthOfField = false;
  bool chromaticAberration = false;
  bool operator==(const CameraEffectsSettings&) const = default;
};

/// What the controller bindings are built from.
struct ControllerBindingSettings {
  int layout = 0;
  bool invert = false;
  bool invertH = false;
  float hSensitivity = 1.0f;
  float vSensitivity = 1.0f;
  bool jumpToReleaseArms = false;
  bool tapScreenToReleaseArms = true;
  bool operator==(const ControllerBindingSettings&) const = default;
};

struct OptionsTargets {
  // Screen effects (always there once the screen-effects director has landed).
  std::function<void(float gamma)> setGamma;
  std::function<void(const CameraEffectsSettings&)> enableEffects;
  // The renderer's vsync and shadow detail (levels 0..4), when a renderer exists.
  std::function<void(bool on)> setVSync;
  std::function<void(int level)> setShadowLevel;
  // The cloud renderer's quality, when a cloud system exists.
  std::function<void(int quality)> setCloudQuality;
  // Game audio levels, 0..1; the audio maps them to decibels with Options::LogMap.
  std::function<void(float level)> setMasterLevel;
  std::function<void(float level)> setFXLevel;
  std::function<void(float level)> setMusicLevel;
  std::function<void(float level)> setVoiceLevel;
  std::function<void(bool on)> enableSubtitles;
  std::function<void(bool on)> setMusicShuffle;
  // The player camera (static setters).
  std::function<void(float fov)> setCameraFov;
  std::function<void(float smoothing)> setCameraSmoothing;
  // The player manager: rebuild the controller bindings from these and apply them to the
  // players' controls. Filled only while a player manager exists.
  std::function<void(const ControllerBindingSettings&)> applyControllerBindings;
  // The touch control schemes.
  std::function<void(int scheme, int floatingJoystick)> setControlScheme;
  std::function<void(int hidden)> setHiddenJoystick;
};
