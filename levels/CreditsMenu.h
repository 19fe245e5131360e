#pragma once
// The pause page of the credits: resume (the credits look comes back) or leave the level.
#include "menus/MenuTransition.h"

namespace FloppetAPI {

class CreditsMenu : public MenuTransition {
 public:
  void ResumeClick();
  void Resume();
  void ExitClick();
  void OnBack() override { ResumeClick(); }
  void ApplyMenuEffects() override;
};

}  // namespace FloppetAPI
