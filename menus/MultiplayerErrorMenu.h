#pragma once
// The error screen of the dialogs: a title, a description and one button whose action (also
// run by the back input) the caller gives. An ordinary menu screen, opened with
// MenuSystem::ShowMenu.
#include <functional>
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menus/MenuTransition.h"

class MultiplayerErrorMenu : public MenuTransition {
 public:
  engine::Ref<engine::Text> titleText, descriptionText, backText;
  engine::Ref<engine::Button> backButton;
  /// What the button does.
  std::function<void()> backAction;

  /// Hides any progress dialog, fills the labels and opens the screen; the old screen goes at
  /// once with hideOldMenu or while the overlay is still (nearly) opaque. plainDescription shows
  /// the description as typed (texts that came from a peer), with no rich-text tags applied.
  /// Answers false when the menus have no error screen (nothing was shown).
  static bool Show(const std::string& title, const std::string& description, const std::string& backLabel,
                   std::function<void()> backAction, bool hideOldMenu, bool plainDescription = false);

  void OnBuilt() override;
  void OnBack() override;
  /// The button: runs the action when MenuSystem::CanInvoke allows.
  void BackClick();
};
