#pragma once
// Asks before a preset is deleted; both answers return to the preset screen, which deletes its
// chosen preset on Confirm and keeps its list as it was on Back.
#include "menus/MenuTransition.h"

class CustomizationConfirmDeleteMenu : public MenuTransition {
 public:
  void OnGotFocus() override;
  void OnBack() override { BackClick(); }
  void ConfirmClick();
  void BackClick();
};
