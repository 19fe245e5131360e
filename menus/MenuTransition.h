#pragma once
// Base of every menu screen. A screen lives under the one MenuSystem, is inactive until a fade
// brings it in, swings about the vertical axis while it fades (its transition value runs from -1
// through 0, fully shown and facing the viewer, to +1) and deactivates itself once it has settled
// at either side. The menu system starts the fades; screens override the focus and back hooks.
//
// Main thread only.
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

class MenuTransition : public engine::Component {
 public:
  /// The widget focused first.
  engine::Ref<engine::Object> defaultElement;
  /// The widget focused last; the menu system keeps it every frame while the screen has focus.
  engine::Ref<engine::Object> lastFocusedElement;
  /// false: the screen always opens on defaultElement.
  bool selectLastFocused = true;
  /// Layout rectangle and group alpha of the screen, fetched on every activation.
  engine::Ref<engine::RectTransform> rect;
  engine::Ref<engine::CanvasGroup> group;

  /// The transition value, -1 .. +1 (0 shown; +1 and -1 gone to either side).
  float start = 0, target = 0, current = 0;
  /// Progress of the running animation 0 .. 1 (1 settled) and its rate in phase per second.
  float phase = 1, speed = 1;

  /// Fetches rect and group. Overrides call the base first.
  void OnActivated() override;
  /// The animation step on unscaled time (a long frame counts as at most 1/3 s). Overrides call
  /// the base.
  void FrameTick() override;
  /// The screen lost the focus (a fade-out started).
  virtual void OnLostFocus() {}
  /// The screen got the focus: restores the selection (lastFocusedElement, else defaultElement).
  /// An override may pick another defaultElement first, then calls the base.
  virtual void OnGotFocus();
  /// The back input while this screen has focus.
  virtual void OnBack() {}
  /// Sets the menu camera effects behind this screen; called when it fades in.
  virtual void ApplyMenuEffects() {}
  /// A fade-in completed (not for a fade-in of time 0).
  virtual void OnTansitionedIn() {}
  /// Return opens the chat line over this screen instead of pressing the focused button (Space
  /// and the pad's first face button still press it).
  virtual bool ReturnOpensChat() const { return false; }

  /// Starts a move to newTarget over duration seconds; 0 jumps there and applies at once.
  void Transition(float newTarget, float duration);
  /// Shows the value: group alpha 1 - |current|, local rotation current x -60 degrees about
  /// the vertical axis.
  void Apply();

  /// This screen leaves forward (to -1) / back (to +1) over the default 0.3 s.
  void FadeOutForward();
  void FadeOutBack();
  /// Forward / backward transition from this screen to the screen of type T (nothing when there
  /// is none). Going back forgets this screen's last focus unless a SelectPlayersMenu has focus.
  template <typename T>
  void TransitionForward(float fadeOutTime, float fadeInTime);
  template <typename T>
  void TransitionBack(float fadeOutTime, float fadeInTime);
  /// Makes `below` the down neighbour of `above` and `above` the up neighbour of `below`; with
  /// makeExplicit both switch to explicit navigation. Other neighbours stay.
  static void Link(engine::Selectable* above, engine::Selectable* below, bool makeExplicit);

 private:
  void ForgetLastFocusUnlessSelectingPlayers();
};

// The bodies of TransitionForward and TransitionBack need the whole MenuSystem: they are at the end
// of menus/MenuSystem.h, which every screen that calls them includes.
