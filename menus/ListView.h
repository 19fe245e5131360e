#pragma once
// The scrolling list of the menus: one row or column of entries made from a template for the
// elements of a data list, scrolled by touch drag with inertia, by the mouse wheel (one entry per
// step) or by controller navigation, keeping the focused entry centred and optionally growing
// entries near the centre. A component on the list's viewport object, beside its ScrollView; the
// entries live under `itemContainer`, whose horizontal or vertical layout group decides the axis.
//
// Screens fill it with Bind, start the focus with InitialFocus or FocusItem, read Items and react
// through four callbacks. In pointer mode the list centres the focused entry only when
// scrollToFocused is set, or for the centring an InitialFocus or a tap on an entry started; in
// controller mode it always does. Nothing happens per frame from Bind until the first focus.
// Touch measurements and the coasting after a drag run on unscaled time, so the list settles in a
// paused game too. Main thread only.
#include <any>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "menus/ListViewItem.h"

class ListView : public engine::Component, public engine::IScrollHandler {
 public:
  /// Closeness at which a centring stops, and the pull-in of a target of exactly 1.
  static constexpr float NORMALIZED_POSITION_EPSILON = 0.001f;

  /// Follows the first touch along the list's axis (x for a horizontal list, y for a vertical
  /// one) and reports its start, every later frame it lasts, and its end.
  struct TouchDetector {
    std::function<void()> onTouchStart, onTouchStay, onTouchEnd;
    bool isHorizontal = false;
    bool touchLastFrame = false;
    /// Unscaled seconds of the current touch.
    float touchDuration = 0;
    float touchStartPos = 0, touchEndPos = 0;

    /// One frame: `touching` whether at least one touch is present, `position` the first
    /// touch's screen position, `dt` the unscaled frame time.
    void Update(bool touching, engine::Vector2 position, float dt);
    bool IsATouchGoingOn() const { return touchLastFrame; }
    float GetTouchDuration() const { return touchDuration; }
    /// End minus start, signed pixels.
    float GetTravelDistance() const { return touchEndPos - touchStartPos; }
  };

  /// A countdown that fires once when it runs out.
  struct Timer {
    std::function<void()> onTimerFinished;
    float timeLeft = -1;
    void Start(float duration) { timeLeft = duration; }
    void Cancel() { timeLeft = -1; }
    bool IsActive() const { return timeLeft > 0; }
    void Update(float dt);
  };

  // --- set in the scene ---
  /// The entry template (a button carrying a ListViewItem and a layout element); deactivated
  /// when the list is built.
  engine::Ref<engine::Button> itemTemplate;
  /// The object the entries are created under; its layout group lays them out.
  engine::Ref<engine::Object> itemContainer;
  /// Seconds the list may coast after a drag before it settles on an entry.
  float inertiaDuration = 0.75f;
  /// Keep the focused entry centred in pointer mode.
  bool scrollToFocused = true;
  /// Entries grow near the centre: (1 - clamp01(distance / viewport size)) ^ sizeFallOffPower.
  bool centerItemSizeIncrease = false;
  float sizeFallOffPower = 6;
  float centeringSpeed = 4;
  /// Slowest centring velocity after coasting.
  float minimumVelocity = 100;
  /// Screen pixels along the axis a touch may travel and still be a tap.
  float tapOrScrollBoundaryDistance = 50;

  // --- callbacks ---
  std::function<void(ListViewItem*)> onSubmit, onSelect, onDeSelect;
  std::function<void(ListViewItem*, int clickCount)> onPointerClick;

  // --- state ---
  /// Every object the list created (entries and spacers), in creation order.
  std::vector<engine::Ref<engine::Object>> spawnedObjects;
  /// The entries in data order; an entry's index is its position here.
  std::vector<engine::Ref<ListViewItem>> listViews;
  Timer inertiaTimer;
  TouchDetector touchDetector;
  /// The centring flag in effect (see the header comment).
  bool scrollToFocusedImpl = true;
  int focusIndex = 0;
  /// Target normalised scroll position (0 .. 1) of the running centring.
  float toAnchor = 0;
  /// 1 when no centring runs, 0 while one runs.
  float transitionPhase = 1;
  /// Cap on the centring velocity: unlimited after Bind and a tap, the coasting speed after a drag.
  float maximumVelocity = std::numeric_limits<float>::max();
  engine::Ref<engine::RectTransform> scrollRect;
  bool isHorizontal = false;
  engine::Ref<engine::ScrollRect> scrollComponent;
  int lastRequestedFocus = -1, requestedFocus = -1;
  bool disableAllFocusBehaviour = false;
  engine::Ref<ListViewItem> currentHighlight;

  /// Makes one entry per element (a copy of the template bound to it), with a spacer of half a
  /// viewport less half an entry before the first and after the last when `addMargin` and
  /// scrollToFocused, so every entry can be centred. A given `scrollToFocused_` replaces
  /// scrollToFocused. An empty list leaves the list without entries and inert. The layout is
  /// brought up to date at once.
  void Bind(const std::vector<std::any>& list, bool addMargin, std::optional<bool> scrollToFocused_ = std::nullopt);
  template <typename T>
  void Bind(const std::vector<T>& list, bool addMargin, std::optional<bool> scrollToFocused_ = std::nullopt) {
    std::vector<std::any> items(list.begin(), list.end());
    Bind(items, addMargin, scrollToFocused_);
  }
  /// Destroys every entry and spacer.
  void Clear();
  std::vector<ListViewItem*> Items() const;
  int Count() const { return static_cast<int>(listViews.size()); }

  /// Focuses entry `index` and jumps there without animation. An index outside the entries does
  /// nothing.
  void InitialFocus(int index);
  /// Focuses entry `index` (centred when the centring flag is on, highlighted); an index
  /// outside the entries, negative ones included, does nothing.
  void FocusItem(int index);
  void FocusItem(ListViewItem* item);
  /// Starts centring `item`: its index / (count - 1) (0 with fewer than 2 entries), from the top
  /// for a vertical list (1 - that).
  void CenterItem(ListViewItem* item);
  void ScrollToItem(ListViewItem* item);
  void ScrollToOffset(float offset);
  /// Highlights entry `index`; outside the entries nothing happens.
  void HighlightItem(int index);
  /// The old highlight shrinks (onDeSelect with the new entry when both onSubmit and onDeSelect
  /// are set), the entry becomes the UI selection, grows and onSelect is raised; also when it was
  /// the highlight already.
  void HighlightItem(ListViewItem* item);
  /// Moves the focus by `offset` entries, clamped to the first and last.
  void Next(int offset);

  /// The wheel: down (negative) one entry back, up one entry on.
  void OnScroll(engine::PointerEventData& e) override;
  void OnSubmit(ListViewItem* item);
  /// A click of the mouse (not a finger's) focuses the entry; then onPointerClick.
  void OnPointerClick(ListViewItem* item, int clickCount, bool mouse = false);
  /// Focuses the entry at once in controller mode and whenever no finger is on the screen (the
  /// arrow keys, the mouse); under a touch it is only recorded for the touch's end, which tells a
  /// tap from a drag.
  void OnSelect(ListViewItem* item);
  /// Nothing: a deselected entry needs no work of the list.
  void OnDeSelect(ListViewItem*) {}
  void OnInputModeUpdated(bool useController);
  /// Back to the input mode's centring flag once a forced centring has done its work.
  void ResetScrollToFocused();
  /// The entry nearest the viewport's centre; while the list moves, the one moving toward it.
  int FindCentreMostItem() const;
  /// World-space size of the container minus the viewport's, along the axis.
  float GetScrollSize() const;
  void AddMargin(float margin);
  void BringItemToStart(ListViewItem* item);
  void BringItemToEnd(ListViewItem* item);

  void OnBuilt() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;
  void FrameTick() override;

 private:
  void FindParts();
  float Axis(engine::Vector2 v) const { return isHorizontal ? v.x : v.y; }
  float ScrollPosition() const;
  void SetScrollPosition(float p);
  void CenteringStep();
  void SizeFallOff();
  void OnTouchStart();
  void OnTouchStay();
  void OnTouchEnd();
  void OnInertiaFinished();
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  static bool TouchOnScreen();

  std::string templateText_;
  engine::Event<bool>::Token inputModeToken_ = 0;
  bool subscribed_ = false;
  bool highlighting_ = false;  // HighlightItem is handing the selection to the event system
};
