#pragma once
// Makes a widget exist only in pointer mode: from its first frame it follows the menu system's
// input mode, hiding its object, or disabling or greying out its button, while a controller is
// in use.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

class InputModeSwitchHandler : public engine::Component {
 public:
  /// Hide the whole object in controller mode (the button switches are then not used).
  bool hideObject = true;
  /// The object's button is enabled / interactable exactly in pointer mode.
  bool disableButton = true;
  bool disableInteractableButton = true;

  /// Shows the widget for a mode (true: controller).
  void OnInputModeUpdated(bool useController);

  /// Subscribes to the menu system's input-mode switch and applies the present mode; without a
  /// menu system logs "MenuSystem instance was null" and never follows the mode.
  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  engine::Event<bool>::Token token = 0;
};
