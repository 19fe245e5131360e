#pragma once
// The screen-effects director: fades, blur and the camera presets of the menus. Started by the
// game through the registry. The eased channels come with the player camera; today the director
// keeps the fade the flows asked for (its target and duration), which the title and the menus read.
#include <string>
#include <vector>

#include "core/IDependency.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

class MenuCameraEffects : public engine::Component, public IDependency {
 public:
  static MenuCameraEffects* instance;

  /// What the player camera reads each frame: the distance divisor of the menus' zoom (1 in
  /// play), the credits view's weight (0 in play) and the shift of every game camera's
  /// projection centre ((0, 0) in play). The eased channels that move them come later.
  float cameraZoom = 1;
  float creditsAdjust = 0;
  engine::Vector2 cameraCenter{};

  void Initialize() override;
  void OnDestroyed() override;

  /// Fades the picture in (from black) over `seconds`.
  static void FadeOut(float seconds);
  /// Fades the picture to black over `seconds`.
  static void FadeToBlack(float seconds);
  /// Turns ambient occlusion off for levels it spoils (on = forced off).
  static void ForceDisableOcclusion(bool on);
  static bool OcclusionForcedOff() { return occlusionForcedOff; }
  /// 1 while the picture is (fading to) black, 0 while it is shown.
  static float FadeTarget() { return fadeTarget; }
  static const std::vector<std::string>& Calls() { return calls; }
  static void ResetStatics();

 private:
  static float fadeTarget;
  static bool occlusionForcedOff;
  static std::vector<std::string> calls;
};
