/*
 * Holds the game back until the storage permission is granted. The first frame sets the language
 * before anything else, because the texts shown later are looked up in it, and then branches on
 * the permission. After that the outcome travels through two members: FrameTick polls permission
 * to start the load, and tapToExit turns a touch into a quit.
 */
#include "game/LoadStartupScene.h"

#include "core/LocalizationManager.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/MediaGallery.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/App.h"

void LoadStartupScene::OnFirstFrame() {
  if (auto table = engine::Resources::LoadText(localizationFile)) LocalizationManager::StartupLanguage(*table);
  else engine::Log::Error("localisation table " + localizationFile + " not found");
  permission = static_cast<int>(engine::MediaGallery::Instance().CheckPermission());
  if (allowAccessButton)
    if (auto* button = allowAccessButton->GetComponent<engine::Button>()) button->onClick.Subscribe([this] { RequestPermission(); });
  switch (permission) {
    case Refused:
      tapToExit = true;
      ShowCanvas("START/PermissionRequired");
      break;
    case Granted:
      LoadGame();
      break;
    default:
      ShowCanvas("START/PermissionAsk");
      if (allowAccessButton) allowAccessButton->SetActive(true);
      if (allowAccessText) allowAccessText->SetText(LocalizationManager::GetTermTranslation("START/AllowAccess"));
      break;
  }
}

void LoadStartupScene::ShowCanvas(const char* term) {
  if (noReadPermissionCanvas) noReadPermissionCanvas->SetActive(true);
  if (noReadPermissionText) noReadPermissionText->SetText(LocalizationManager::GetTermTranslation(term));
}

void LoadStartupScene::RequestPermission() {
  // A grant is only stored here. The next FrameTick sees it and loads the scene, so the scene is
  // not replaced from inside this callback.
  engine::MediaGallery::Instance().RequestPermission([this](engine::StoragePermission answer) {
    permission = static_cast<int>(answer);
    if (answer != engine::StoragePermission::Refused) return;
    if (allowAccessButton) allowAccessButton->SetActive(false);
    ShowCanvas("START/PermissionRequired");
    // FrameTick quits on any finger that is down, so without the wait a touch left over from
    // answering could end the program before the explanation is read.
    StartRoutine(AllowTapToExitAfter(1.0));
  });
}

engine::Routine LoadStartupScene::AllowTapToExitAfter(double seconds) {
  co_await engine::Seconds(seconds);
  tapToExit = true;
}

void LoadStartupScene::FrameTick() {
  // Once this is set the permission is no longer looked at.
  if (tapToExit) {
    if (engine::Input::HasInstance() && engine::Input::Instance().TouchCount() > 0) engine::Engine::Instance().RequestQuit();
    return;
  }
  if (permission == Granted) LoadGame();
}

void LoadStartupScene::LoadGame() {
  // OnFirstFrame and FrameTick can both get here; the flag keeps the scene from being loaded
  // twice.
  if (loading_) return;
  loading_ = true;
  // Loading the scene may destroy this component's object. The local reference can be tested
  // afterwards, whereas members must not be touched after the load.
  engine::Ref<engine::Object> self(&GetObject());
  engine::SceneFile::LoadScene(App::kStartupScene);
  if (self) self->SetActive(false);
}
