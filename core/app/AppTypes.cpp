#include "core/app/AppTypes.h"

#include "character/MenuCameraEffects.h"
#include "content/WorkshopRepository.h"
#include "core/app/App.h"
#include "core/app/Game.h"
#include "core/app/LoadStartupScene.h"
#include "core/app/Shell.h"
#include "core/app/StartupExperience.h"
#include "customization/CustomizationController.h"
#include "customization/RagdollTemplate.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "multiplayer/NetGame.h"

void RegisterAppTypes() {
  auto& reg = engine::TypeRegistry::Instance();
  reg.Register<App>("App");
  reg.Register<Game>("Game").Field("levels", &Game::levels);
  reg.Register<Multiplayer::NetGame>("Multiplayer::NetGame").ExecutionOrder(-1000000);
  reg.Register<MenuCameraEffects>("MenuCameraEffects");
  reg.Register<WorkshopRepository>("WorkshopRepository");
  reg.Register<RagdollTemplate>("RagdollTemplate");
  reg.Register<CustomizationController>("CustomizationController");
  StartupExperienceController::RegisterType();
  // Registered here, where the widgets are visible (LoadStartupScene.cpp sees the platform's Image).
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
