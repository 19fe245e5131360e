#pragma once
// The key-binding page: one row (KeyBindingButton) per input action; each row captures a new
// key for its action. Main thread only.
#include <vector>

#include "engine/scene/Ref.h"
#include "menus/MenuTransition.h"

class KeyBindingButton;

class ConfigureKeysMenu : public MenuTransition {
 public:
  std::vector<engine::Ref<KeyBindingButton>> keyButtons;

  void OnBack() override { BackClick(); }
  void ApplyMenuEffects() override;

  /// Every row shows its action's binding again, in row order.
  void RebindKeys();
  /// Restoring the default keys is not offered: does nothing.
  void ResetClick() {}
  void BackClick();
};
