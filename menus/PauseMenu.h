#pragma once
// The single-player pause menu: the tutorial instructions met so far (or, in a user level, that
// level's card) and resume, restart from the checkpoint, restart of the level, reload of a user
// level, the options and leaving the level. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "menus/MenuTransition.h"

class WorkshopLevelMetadata;

class PauseMenu : public MenuTransition {
 public:
  /// Separator between two listed tutorial instructions.
  static constexpr const char* kTutorialSeparator = "\r\n-----\r\n";
  /// Most tutorial instructions listed; the oldest go first.
  static constexpr size_t kMaxTutorialTexts = 5;

  engine::Ref<engine::Text> textArea;
  engine::Ref<engine::Object> workshopArea, workshopButtons;
  engine::Ref<engine::Object> reloadLevelButton, restartCheckpointButton, restartLevelButton;
  /// The user-level card: its picture (or the no-thumbnail picture), title and description.
  engine::Ref<engine::Object> workshopThumbnail, noThumbnailImage;
  engine::Ref<engine::Text> workshopTitle, workshopDescription;
  engine::Ref<engine::Object> workshopMissingThubnail, workshopMissingDescription, workshopPublishSection;

  /// The last kMaxTutorialTexts of `texts`, joined with kTutorialSeparator.
  static std::string JoinTutorialTexts(const std::vector<std::string>& texts);

  void OnGotFocus() override;
  /// Gives back the user level's thumbnail reference taken on focus.
  void OnLostFocus() override;
  /// The animation; the menu button of the active device resumes, without the action gate.
  void FrameTick() override;
  void OnBack() override { ResumeClick(); }
  /// The camera effects behind this screen.
  void ApplyMenuEffects() override;

  /// Time scale 1, play state, every menu closed.
  void Resume();
  void ResumeClick();
  /// Restarts at the current checkpoint, then resumes.
  void LoadClick();
  void RestartClick();
  /// The options hub, whose Back returns here.
  void OptionsClick();
  void ExitClick();
  /// Reloads the running user level from its files, then resumes.
  void ReloadLevelClick();
  /// Content upload and its terms: no effect here.
  void WokshopTermsClick();
  void WorkshopUploadClick();

 private:
  std::shared_ptr<WorkshopLevelMetadata> thumbnailHolder;
};
