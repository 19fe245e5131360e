#pragma once
// The customisation scene's controller as App reaches it: App hands it the action to run once
// it has set itself up, and tears it down when the player leaves customisation.
#include <functional>

#include "engine/scene/Component.h"

class CustomizationController : public engine::Component {
 public:
  static CustomizationController* instance;
  /// Run (once, then cleared) when the controller has set itself up in the scene.
  static std::function<void()> onInitialized;

  void OnFirstFrame() override;
  void OnDestroyed() override;
  /// Leaves customisation: the instance is forgotten and the local game restarted.
  static void Teardown();
};
