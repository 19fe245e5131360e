#pragma once
// Every user setting, as a static property read from and written to the saved game through
// SavePrefs under its own key (the default lives in the getter), so settings travel inside the
// cloud saved game. Most setters apply the new value at once through OptionsTargets; none saves
// (the options menu asks the save manager to save when it closes). Load() applies everything
// at start-up and again after every cloud load. Main thread only.
#include <cstdint>

#include "core/save/OptionsTargets.h"

namespace engine {
class InputActionSet;
}

/// The advanced-video choices of one quality preset.
struct OptionsVideoPreset {
  int preset = 0, clouds = 0, shadows = 0, texture = 0, ao = 0, aa = 0, vsync = 0, hdr = 0, bloom = 0, dof = 0,
      chroma = 0, exposure = 0;
  /// Quality levels 1..5; any other level gives all zeros.
  static OptionsVideoPreset Create(int qualityLevel);
  bool operator==(const OptionsVideoPreset&) const = default;
};

class Options {
 public:
  static constexpr int defaultCloudQuality = 2;

  /// The hooks of the steered subsystems (they fill their own entry when they start).
  static OptionsTargets& Targets();
  /// The developer cheat switch: memory only, 0 at start, never stored.
  static int CheatsEnabled;
  /// What the controller bindings were last built from (default settings at start).
  static ControllerBindingSettings controllerBindings;
  /// The player's keyboard and mouse bindings: the action set their owner handed over
  /// (SetKeyboardBindings); null until then.
  static engine::InputActionSet* keyboardBindings;
  /// The save key the keyboard and mouse bindings are stored under, as a JSON object of action
  /// names, each with its bindings' names: {"Jump":["Key:Space","Mouse:Left Mouse Button"]}.
  static constexpr const char* kKeyboardBindingsKey = "keyboardBindings";

  // --- video
  static int videoBrightness();
  static void SetVideoBrightness(int v);
  static int advancedVideoPreset();
  static void SetAdvancedVideoPreset(int v);
  static int advancedVideoClouds();
  static void SetAdvancedVideoClouds(int v);
  static int advancedVideoShadows();
  static void SetAdvancedVideoShadows(int v);
  static int advancedVideoTexture();
  static void SetAdvancedVideoTexture(int v);
  /// Reads always give 0 (ambient occlusion is off in this game); writes are stored.
  static int advancedVideoAO();
  static void SetAdvancedVideoAO(int v);
  static int advancedVideoAA();
  static void SetAdvancedVideoAA(int v);
  static int advancedVideoVsync();
  static void SetAdvancedVideoVsync(int v);
  /// Stored under "advancedVideoHdr".
  static int advancedVideoHDR();
  static void SetAdvancedVideoHDR(int v);
  static int advancedVideoExposure();
  static void SetAdvancedVideoExposure(int v);
  static int advancedVideoBloom();
  static void SetAdvancedVideoBloom(int v);
  static int advancedVideoDOF();
  static void SetAdvancedVideoDOF(int v);
  static int advancedVideoChromatic();
  static void SetAdvancedVideoChromatic(int v);

  // --- audio
  static int audioMaster();
  static void SetAudioMaster(int v);
  static int audioFX();
  /// Stores, then applies the effects and the voice level.
  static void SetAudioFX(int v);
  static int audioMusic();
  static void SetAudioMusic(int v);
  /// Reads give audioFX; setting it sets audioFX first, then stores "audioVoice".
  static int audioVoice();
  static void SetAudioVoice(int v);
  static int audioSubtitles();
  static void SetAudioSubtitles(int v);
  static int audioShuffle();
  static void SetAudioShuffle(int v);

  // --- camera and controls
  static int cameraFov();
  static void SetCameraFov(int v);
  static int cameraSmoothing();
  static void SetCameraSmoothing(int v);
  static int controllerLayout();
  static void SetControllerLayout(int v);
  static int controllerInvert();
  static void SetControllerInvert(int v);
  static int controllerInvertH();
  static void SetControllerInvertH(int v);
  static int jumpToReleaseArms();
  static void SetJumpToReleaseArms(int v);
  static int TapScreenToReleaseArms();
  static void SetTapScreenToReleaseArms(int v);
  /// Not stored: always 1, 1.0 and 1.0; the setters do nothing.
  static int controllerLookMode();
  static void SetControllerLookMode(int v);
  static float controllerHSensitivity();
  static void SetControllerHSensitivity(float v);
  static float controllerVSensitivity();
  static void SetControllerVSensitivity(float v);
  static int mouseInvert();
  static void SetMouseInvert(int v);
  static int mouseLookMode();
  static void SetMouseLookMode(int v);
  static float mouseSensitivity();
  static void SetMouseSensitivity(float v);
  static int FloatingJoystick();
  static void SetFloatingJoystick(int v);
  static int HiddenJoystick();
  static void SetHiddenJoystick(int v);
  /// Not stored: always 1; setting it re-applies the floating-stick choice.
  static int ControlScheme();
  static void SetControlScheme(int v);
  static int InvertX();
  static void SetInvertX(int v);
  static int InvertY();
  static void SetInvertY(int v);
  static int Rotate();
  static void SetRotate(int v);

  // --- multiplayer
  static int lobbyLevel();
  static void SetLobbyLevel(int v);
  /// Stored as two int keys, "multiplayerLobbyLevelH" (high 32 bits) and "...L" (low 32 bits).
  static uint64_t multiplayerLobbyLevel();
  static void SetMultiplayerLobbyLevel(uint64_t v);
  static int lobbyMaxPlayers();
  static void SetLobbyMaxPlayers(int v);
  static int lobbyInviteOnly();
  static void SetLobbyInviteOnly(int v);
  static int lobbyJoinInProgress();
  static void SetLobbyJoinInProgress(int v);
  static int lobbyLockLevel();
  static void SetLobbyLockLevel(int v);

  // --- appliers
  /// Applies every stored setting (the touch control scheme excepted), the keyboard bindings last.
  static void Load();
  static void ApplyVideoBrightness();
  /// Clouds, vsync, shadow detail, then the camera effects.
  static void ApplyAdvancedVideo();
  static void ApplyCameraEffects();
  static void ApplyAudioMaster();
  static void ApplyAudioFX();
  static void ApplyAudioMusic();
  static void ApplyAudioVoice();
  static void ApplyAudioSubtitles();
  static void ApplyAudioShuffle();
  static void ApplyCameraSettings();
  static void ApplyControllerSettings();
  static void ApplyControlScheme();

  // --- keyboard and mouse bindings
  /// Hands over the action set (null takes it back): the stored bindings are applied to it, and
  /// from then on every binding the player adds by listening (rebinding) is stored at once.
  static void SetKeyboardBindings(engine::InputActionSet* set);
  /// Applies the stored bindings to `keyboardBindings`: each stored action gets exactly its
  /// stored key and mouse bindings (its controller bindings stay); actions not stored keep
  /// theirs. A stored text that is not readable, unknown actions and unknown names are skipped
  /// (logged). Nothing without a set.
  static void LoadKeyboardBindings();
  /// Stores the key and mouse bindings of every action of `keyboardBindings` (changes only the
  /// store; the menu asks for the save). Nothing without a set.
  static void SaveKeyboardBindings();

  // --- mappings (factors clamped to 0..1)
  /// A power curve from [sourceLow, sourceHigh] onto [targetFrom, targetTo] whose middle maps
  /// to targetCenter.
  static float LogMap(float value, float sourceLow, float sourceHigh, float targetFrom, float targetCenter,
                      float targetTo);
  /// The same, with sourceMid mapping to targetCenter (the audio levels' laws).
  static float LogMap(float value, float sourceLow, float sourceMid, float sourceHigh, float targetFrom,
                      float targetCenter, float targetTo);
  static float ThreePointMap(float value, float sourceLow, float sourceMid, float sourceHigh, float targetFrom,
                             float targetCenter, float targetTo);
  static float FourPointMap(float value, float sourceLow, float sourceMidLow, float sourceMid, float sourceHigh,
                            float targetFrom, float targetLowCenter, float targetCenter, float targetTo);
};
