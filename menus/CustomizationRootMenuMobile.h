#pragma once
// The first customisation screen: the main menu opens it, every customisation screen returns to
// it. Without a customisation controller its first focus loads the customisation scene (the
// screen stays black until the scene has set itself up, then fades in); Back leaves the scene
// and returns to the main menu once the empty scene has loaded. While it is entering or leaving
// (goingBack) every action is refused, so the flow cannot be entered or left twice.
//
// The application fills the three scene hooks; tests give stubs.
#include <functional>

#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "menus/MenuTransition.h"

class ButtonGroup;

class CustomizationRootMenuMobile : public MenuTransition {
 public:
  /// Switches the application to customising and loads the customisation scene; the callback
  /// runs once its controller is active.
  static inline std::function<void(std::function<void()> controllerLoaded)> enterScene;
  /// Leaves customisation (the application back to the menus, the empty scene loading).
  static inline std::function<void()> leaveScene;
  /// The scene the application last asked for has loaded.
  static inline std::function<bool()> sceneLoaded;

  engine::Ref<ButtonGroup> menuButtons;
  bool goingBack = false;

  void OnGotFocus() override;
  void OnBack() override { BackClick(); }
  void ApplyMenuEffects() override;

  void EditClick();
  void SaveClick();
  void LoadClick();
  void BackClick();

  void SetupView();
  /// The controller has become active: set it up, point the camera, fade in.
  void CustomizationControllerLoaded();

 private:
  bool CanAct() const;
  engine::Routine CompleteTransitionIn();
  engine::Routine StallFreeBack();
};
