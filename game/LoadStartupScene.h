#pragma once
// The first scene's component: sets the language, checks the storage permission and loads the
// scene "Startup" once it is granted. Refused: an explanation, and any touch quits (after a
// refusal through the button, only after 1 s). Not yet asked: a button asks.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}

class LoadStartupScene : public engine::Component {
 public:
  /// The media-gallery service's answers.
  enum Permission { Refused = 0, Granted = 1, NotYetAsked = 2 };

  engine::Ref<engine::Object> noReadPermissionCanvas;
  engine::Ref<engine::Text> noReadPermissionText;
  engine::Ref<engine::Object> allowAccessButton;
  engine::Ref<engine::Text> allowAccessText;
  /// The localisation table (a text resource under assets/).
  std::string localizationFile = "localization/Localization.csv";
  int permission = Granted;
  bool tapToExit = false;

  void OnFirstFrame() override;
  void FrameTick() override;
  /// The allow-access button's action: asks for the permission.
  void RequestPermission();
  /// Loads "Startup" synchronously and deactivates this object.
  void LoadGame();


 private:
  void ShowCanvas(const char* term);
  engine::Routine AllowTapToExitAfter(double seconds);
  bool loading_ = false;
};
