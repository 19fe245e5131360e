/*
 * Passes an entry's UI events on to the nearest ListView above it and plays the entry's own
 * highlight. Being selected does not change the look by itself: OnSelect only tells the list, and
 * the look follows ConfirmSelect and ConfirmDeselect. In Color mode those two recolour the button
 * at once; in Size mode they only set the state, and FrameTick then scales the entry over the next
 * frames.
 */
#include "menus/ListViewItem.h"

#include "engine/scene/Time.h"
#include "menus/ListView.h"
#include "menus/MenuButton.h"

ListView* ListViewItem::List() const { return GetObject().GetComponentInParent<ListView>(true); }

void ListViewItem::Bind(int index, std::any data) {
  index_ = index;
  data_ = std::move(data);
  rect = GetObject().GetComponent<engine::RectTransform>();
  button = GetObject().GetComponent<engine::Button>();
  if (auto* menuButton = GetObject().GetComponent<MenuButton>()) menuButton->listViewMode = true;
  if (highlightMode == HighlightMode::Color && button) button->colors.normalColor = normalColor;
}

void ListViewItem::ConfirmSelect() {
  if (highlightMode == HighlightMode::Color && button) {
    button->colors.normalColor = highlightColor;
    // Both colours are set so the tint is the same in the button's normal and highlighted states.
    button->colors.highlightedColor = highlightColor;
  } else if (highlightMode == HighlightMode::Size && state != TransitionState::Grow && state != TransitionState::IdleBig) {
    // transitionProgress is kept, so a grow that interrupts a shrink at 0.2 of 0.5 s starts from
    // factor 0.4 without a jump.
    state = TransitionState::Grow;
  }
}

void ListViewItem::ConfirmDeselect() {
  if (highlightMode == HighlightMode::Color && button) {
    button->colors.normalColor = normalColor;
    button->colors.highlightedColor = normalColor;
  } else if (highlightMode == HighlightMode::Size && state != TransitionState::IdleSmall && state != TransitionState::Shrink) {
    state = TransitionState::Shrink;
  }
}

void ListViewItem::SetHighlightFactor(float factor) {
  if (!rect) return;
  const float s = 1 + highlightScale * factor;
  rect->GetObject().GetTransform().SetLocalScale({s, s, s});
}

void ListViewItem::OnScroll(engine::PointerEventData& e) {
  if (ListView* list = List()) list->OnScroll(e);
}

void ListViewItem::OnSubmit(engine::BaseEventData&) {
  if (ListView* list = List()) list->OnSubmit(this);
}

void ListViewItem::OnSelect(engine::BaseEventData&) {
  if (ListView* list = List()) list->OnSelect(this);
}

void ListViewItem::OnDeselect(engine::BaseEventData&) {
  // Tested before List(), which searches the parents through this object.
  if (GetObject().IsDestroyed()) return;
  if (ListView* list = List(); list && !list->GetObject().IsDestroyed()) list->OnDeSelect(this);
}

void ListViewItem::OnPointerClick(engine::PointerEventData& e) {
  // The mouse is pointer -1; a finger has its own id.
  if (ListView* list = List()) list->OnPointerClick(this, e.clickCount, e.pointerId < 0);
}

void ListViewItem::FrameTick() {
  if (highlightMode != HighlightMode::Size) return;
  const float dt = engine::Time::UnscaledDeltaTime();
  if (state == TransitionState::Grow) {
    transitionProgress += dt;
    // With a transitionLength of 0 this holds on the first tick, so the division below is not
    // reached.
    if (transitionProgress >= transitionLength) {
      transitionProgress = transitionLength;
      state = TransitionState::IdleBig;
      SetHighlightFactor(1);
    } else {
      SetHighlightFactor(transitionProgress / transitionLength);
    }
  } else if (state == TransitionState::Shrink) {
    // Runs the same counter backwards: 0.3 left of 0.5 s gives factor 0.6, a scale of 1.12 at the
    // default highlightScale.
    transitionProgress -= dt;
    if (transitionProgress <= 0) {
      transitionProgress = 0;
      state = TransitionState::IdleSmall;
      SetHighlightFactor(0);
    } else {
      SetHighlightFactor(transitionProgress / transitionLength);
    }
  }
}
