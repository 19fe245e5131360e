// Registrations of the start-up screen and the console, which name widgets.
#include "core/app/LoadStartupScene.h"
#include "core/app/Shell.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

// Registers the start-up screen and the console under the same names that RegisterAppTypes uses
// for them.
void RegisterAppUiTypes() {
  auto& reg = engine::TypeRegistry::Instance();
  // These seven fields match the list in RegisterAppTypes; a field added to one list must be added
  // to the other to keep them equal.
  reg.Register<LoadStartupScene>("LoadStartupScene")
      .Field("noReadPermissionCanvas", &LoadStartupScene::noReadPermissionCanvas)
      .Field("noReadPermissionText", &LoadStartupScene::noReadPermissionText)
      .Field("allowAccessButton", &LoadStartupScene::allowAccessButton)
      .Field("allowAccessText", &LoadStartupScene::allowAccessText)
      .Field("localizationFile", &LoadStartupScene::localizationFile)
      .Field("permission", &LoadStartupScene::permission)
      .Field("tapToExit", &LoadStartupScene::tapToExit);
  Shell::RegisterType();
}
