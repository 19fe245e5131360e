#pragma once
// The menus' button: its own background and label colours per state, an "on" mark for the
// chosen entry of a list, and colour fades that run on unscaled time. A second state change in
// the same rendered frame shows at once (no fade from a state that was never seen). While it is
// highlighted (focused or hovered) it shows a FocusFrame, unless a list entry highlights it.
#include "engine/scene/Reflection.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class MenuButton : public engine::Button {
 public:
  /// Set on list entries: the entry does all highlighting.
  bool listViewMode = false;
  /// The label (found among the children when not set).
  engine::Ref<engine::Text> label;
  /// The screen actions a click or submit calls, set in the scene.
  engine::CallbackList onClicked;
  /// The rendered frame of the last state transition.
  long long frameUpdated = -1;

  bool IsOn() const { return isOn; }
  /// Marks the button as chosen and shows its present state again (with a fade).
  void SetIsOn(bool on);
  /// On the level-select screen the label turns white.
  void TestMenuText();

  void OnBuilt() override;

  /// The colours a state shows: the background and the label's.
  struct Look {
    engine::Color background, text;
  };
  Look LookOf(engine::SelectionState s, bool instant) const;

 protected:
  void DoStateTransition(engine::SelectionState state, bool instant) override;

 private:
  bool isOn = false;
};
