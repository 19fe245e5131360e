#pragma once
// The extras screen's tutorial log: one text page with every tutorial instruction the stored
// progress has already passed, in the wording of the input in use. Main thread only.
#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "menus/MenuTransition.h"

class TutorialLogMenu : public MenuTransition {
 public:
  engine::Ref<engine::Text> textArea;

  static constexpr const char* kSeparator = "\r\n-----\r\n";

  void OnGotFocus() override;
  void OnLostFocus() override;
  void OnBack() override { BackClick(); }
  void ApplyMenuEffects() override;
  /// The instructions met before the stored progress, joined by the separator.
  void SetText();
  void SetText(int level, int checkpoint);
  void UpdateOnInputSwitch(bool usingController);
  void BackClick();

 private:
  engine::Event<bool>::Token inputToken{};
  bool subscribed = false;
};
