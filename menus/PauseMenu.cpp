/*
 * Fills the pause screen for the level being played and carries out its buttons. OnGotFocus
 * chooses between the workshop panel and the tutorial texts, and takes hold of the workshop record
 * that OnLostFocus later releases. Resuming, loading a checkpoint and reloading a level all end in
 * Resume, which lets the game run on and hides the menus. Restart, options and exit lead to
 * further screens instead.
 */
#include "menus/PauseMenu.h"

#include "character/MenuCameraEffects.h"
#include "content/WorkshopItemMetadata.h"
#include "engine/input/Input.h"
#include "engine/input/InputDevice.h"
#include "menus/ConfirmMenus.h"
#include "menus/MenuGame.h"
#include "menus/MenuSystem.h"
#include "menus/OptionsMenu.h"
#include "menus/ScreenServices.h"

namespace {
// An unset reference is skipped here, so OnGotFocus can name each part without testing it.
void Show(const engine::Ref<engine::Object>& o, bool on) {
  if (engine::Object* p = o.Get()) p->SetActive(on);
}
void Say(const engine::Ref<engine::Text>& t, const std::string& text) {
  if (engine::Text* p = t.Get()) p->SetText(text);
}
}  // namespace

// Keeps the last kMaxTutorialTexts entries in their order. With two texts too many, first is 2 and
// the two at the front are dropped. The size test keeps the unsigned subtraction from wrapping; an
// empty list gives an empty string.
std::string PauseMenu::JoinTutorialTexts(const std::vector<std::string>& texts) {
  const size_t first = texts.size() > kMaxTutorialTexts ? texts.size() - kMaxTutorialTexts : 0;
  std::string joined;
  for (size_t i = first; i < texts.size(); ++i) {
    if (i > first) joined += kTutorialSeparator;
    joined += texts[i];
  }
  return joined;
}

void PauseMenu::OnGotFocus() {
  IMenuGame* game = MenuGame::Runner();
  WorkshopLevelMetadata* level = game ? game->WorkshopLevel().get() : nullptr;
  // A non-null level implies a runner, so `game` needs no test of its own here.
  const bool custom = level && game->WorkshopLevelIsCustom();
  // Without a runner this is false, and both restart buttons stay visible.
  const bool finalLevel = game && game->CurrentLevelNumber() == game->LevelCount();
  if (engine::Text* t = textArea.Get()) t->GetObject().SetActive(!level);
  Show(workshopArea, level != nullptr);
  Show(workshopButtons, custom);
  Show(reloadLevelButton, custom);
  Show(restartLevelButton, !finalLevel);
  Show(restartCheckpointButton, !finalLevel);
  if (level) {
    // Given back on losing focus, to this very record even if the level changes meanwhile.
    thumbnailHolder = game->WorkshopLevel();
    const bool hasThumbnail = level->ThumbnailTexture() != nullptr;
    Show(workshopThumbnail, hasThumbnail);
    Show(noThumbnailImage, !hasThumbnail);
    Say(workshopTitle, level->title);
    Say(workshopDescription, level->description);
    Show(workshopMissingThubnail, false);
    Show(workshopMissingDescription, false);
    Show(workshopPublishSection, false);
  } else if (game) {
    Say(textArea, JoinTutorialTexts(
                      ScreenServices::tutorialShownItems(game->CurrentLevelNumber(), game->CurrentCheckpointNumber() + 1)));
  }
  MenuTransition::OnGotFocus();
}

void PauseMenu::OnLostFocus() {
  MenuTransition::OnLostFocus();
  // Moving the holder out empties it, so one focus releases at most once, and the local keeps the
  // record alive during the call.
  if (auto held = std::move(thumbnailHolder)) held->ReleaseThumbnailReference();
}

// The Command control resumes directly, without the CanInvoke test that the buttons make.
void PauseMenu::FrameTick() {
  MenuTransition::FrameTick();
  if (!engine::Input::HasInstance()) return;
  if (engine::Input::Instance().ActiveDevice().GetControl(engine::InputControlType::Command).WasPressed()) Resume();
}

// Also works without a runner: the menus are then just hidden.
void PauseMenu::Resume() {
  if (IMenuGame* game = MenuGame::Runner()) game->Resume();
  MenuSystem::HideMenus();
}

void PauseMenu::ResumeClick() {
  if (!MenuSystem::CanInvoke()) return;
  Resume();
}

void PauseMenu::LoadClick() {
  if (!MenuSystem::CanInvoke()) return;
  // Asked for before Resume, so the checkpoint restart comes before the game is told to run on.
  if (IMenuGame* game = MenuGame::Runner()) game->RestartCheckpoint();
  Resume();
}

void PauseMenu::RestartClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionForward<OptionsMenuConfirmRestart>(0.3f, 0.3f);
}

void PauseMenu::OptionsClick() {
  if (!MenuSystem::CanInvoke()) return;
  // Set before the transition, because OptionsMenu::BackClick reads it to find its way back here.
  // A refused click leaves it untouched.
  OptionsMenu::returnToPause = true;
  TransitionForward<OptionsMenu>(0.3f, 0.3f);
}

void PauseMenu::ExitClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionForward<ConfirmExitMenu>(0.3f, 0.3f);
}

void PauseMenu::ReloadLevelClick() {
  if (!MenuSystem::CanInvoke()) return;
  // Same order as in LoadClick: the reload is requested first, then the menus close.
  if (IMenuGame* game = MenuGame::Runner()) game->ReloadBundle();
  Resume();
}

void PauseMenu::WokshopTermsClick() { (void)MenuSystem::CanInvoke(); }
void PauseMenu::WorkshopUploadClick() { (void)MenuSystem::CanInvoke(); }

void PauseMenu::ApplyMenuEffects() { MenuCameraEffects::FadeInPauseMenu(); }
