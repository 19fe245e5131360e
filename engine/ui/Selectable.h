#pragma once
// Widgets that can be selected and navigated between: states (normal, highlighted, pressed,
// disabled) shown by a colour block on a target graphic with a fade, an overridable transition
// with an "instant" flag, the interactable switch, and navigation (none, horizontal, vertical,
// automatic by position, explicit neighbours). Button, the simplest of them, is here too.
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Selectable;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;
};

enum class NavigationMode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };

struct Navigation {
  NavigationMode mode = NavigationMode::Automatic;
  Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
};

enum class SelectableTransition { None, ColorTint };

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
 public:
  /// Every active and enabled selectable.
  static const std::vector<Selectable*>& AllSelectables();

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  /// Interactable, active and enabled, and no canvas group above forbids it.
  bool IsInteractable() const;

  /// The graphic the states tint: the one set, else the object's own graphic.
  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* g) {
    targetGraphic_ = g;
    targetChosen_ = true;
  }
  ColorBlock colors;
  SelectableTransition transition = SelectableTransition::ColorTint;
  Navigation navigation;

  SelectionState CurrentSelectionState() const;
  bool IsPointerInside() const { return pointerInside_; }
  bool IsPointerDown() const { return pointerDown_; }
  bool HasSelection() const { return hasSelection_; }
  /// Makes this the event system's selected object.
  void Select();

  Selectable* FindSelectableOnLeft() const;
  Selectable* FindSelectableOnRight() const;
  Selectable* FindSelectableOnUp() const;
  Selectable* FindSelectableOnDown() const;
  /// The best interactable, navigable selectable in a world direction from this one's edge.
  Selectable* FindSelectable(Vector3 worldDirection) const;

  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;
  void OnMove(AxisEventData& e) override;

  ~Selectable() override;
  void OnBuilt() override;
  void OnActivated() override;
  void OnDeactivated() override;
  void FrameTick() override;

 protected:
  /// Shows a state; `instant` skips the fade (on activation, or when asked). Widgets override it
  /// to show states their own way.
  virtual void DoStateTransition(SelectionState state, bool instant);
  void UpdateState(bool instant);
  /// Moves the selection to `s` when there is one.
  void Navigate(Selectable* s);
  /// The explicit target, or the automatic pick when the mode allows moves along that axis.
  Selectable* FindAlong(const Ref<Selectable>& explicitTarget, NavigationMode axisMode, Vector3 localDir) const;

 private:
  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  bool targetChosen_ = false;
  bool pointerInside_ = false, pointerDown_ = false, hasSelection_ = false;
  SelectionState shown_ = SelectionState::Normal;
  bool shownOnce_ = false;
};

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  Event<> onClick;
  /// Clicks in a row of the last click (2 for a double click).
  int ClickCount() const { return clickCount_; }

  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;

 private:
  int clickCount_ = 0;
};

}  // namespace engine
