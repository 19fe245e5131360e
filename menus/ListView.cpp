/*
 * Fills a scrolling container with copies of a template entry and keeps one of them focused,
 * highlighted and, when wanted, centred. Bind creates the entries but leaves focus handling off
 * until the first FocusItem. From then on FrameTick feeds touches to the detector, whose callbacks
 * tell taps from drags, and CenteringStep steers the scroll view towards toAnchor. transitionPhase
 * is 0 while centring runs and 1 at rest; requestedFocus is -1 when no entry is asked for, in
 * which case the entry nearest the centre is highlighted. scrollToFocusedImpl is the working copy
 * of scrollToFocused and can be forced on for a while.
 */
#include "menus/ListView.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "menus/MenuSystem.h"

namespace {

// An axis-aligned box in world space, used to compare entries with the viewport whatever their
// parents are.
struct WorldBox {
  engine::Vector3 min, max;
  engine::Vector3 Center() const { return (min + max) * 0.5f; }
  engine::Vector3 Size() const { return max - min; }
};

WorldBox BoxOf(const engine::RectTransform& r) {
  auto c = r.GetWorldCorners();
  // Lower-left and upper-right corners; rotation plays no part in a list.
  return {c[0], c[2]};
}

// Pixels per second below which the scroll view comes to rest.
constexpr float kSlowestScroll = 1.0f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// ---- Timer and touches ---------------------------------------------------------------------------

void ListView::Timer::Update(float dt) {
  if (!IsActive()) return;
  // The time is taken off before the callback runs, so a callback that starts the timer again
  // keeps its new time. With 0.02 s left and a step of 0.03 s, the timer fires at -0.01.
  timeLeft -= dt;
  if (timeLeft <= 0 && onTimerFinished) onTimerFinished();
}

// Turns a touch state polled once per frame into start, stay and end calls. The position is
// ignored on the frame of release, so touchEndPos keeps the last place where the finger was seen.
void ListView::TouchDetector::Update(bool touching, engine::Vector2 position, float dt) {
  const float along = isHorizontal ? position.x : position.y;
  if (touching) {
    if (!touchLastFrame) {
      touchDuration = 0;
      // Both ends start at the same point, so a touch that lasts a single frame has moved 0 and
      // counts as a tap.
      touchStartPos = touchEndPos = along;
      touchLastFrame = true;
      if (onTouchStart) onTouchStart();
    } else {
      touchDuration += dt;
      touchEndPos = along;
      if (onTouchStay) onTouchStay();
    }
  } else if (touchLastFrame) {
    touchLastFrame = false;
    if (onTouchEnd) onTouchEnd();
  }
}

// ---- Hooks ---------------------------------------------------------------------------------------

void ListView::FindParts() {
  scrollRect = GetObject().GetComponent<engine::RectTransform>();
  // A container without a horizontal layout group is treated as vertical.
  isHorizontal = itemContainer && itemContainer->GetComponent<engine::HorizontalLayoutGroup>() != nullptr;
  scrollComponent = GetObject().GetComponent<engine::ScrollRect>();
  // The wheel moves the focus by one entry, not the content.
  if (scrollComponent) scrollComponent->scrollSensitivity = 0;
}

void ListView::OnBuilt() {
  FindParts();
  // The template only serves as a pattern for copies and must not show up as an entry itself.
  if (itemTemplate) itemTemplate->GetObject().SetActive(false);
}

void ListView::OnFirstFrame() {
  if (!MenuSystem::instance) {
    engine::Log::Warning("MenuSystem instance was null");
    return;
  }
  // The callback captures this list, so OnDestroyed has to remove it.
  inputModeToken_ = MenuSystem::instance->onInputModeUpdated.Subscribe([this](bool c) { OnInputModeUpdated(c); });
  subscribed_ = true;
}

void ListView::OnDestroyed() {
  if (!MenuSystem::instance) {
    engine::Log::Warning("MenuSystem instance was null");
    return;
  }
  // The flag covers a list destroyed before its first frame, which holds no token to give back.
  if (subscribed_) MenuSystem::instance->onInputModeUpdated.Unsubscribe(inputModeToken_);
  subscribed_ = false;
}

// ---- Building ------------------------------------------------------------------------------------

void ListView::Clear() {
  // spawnedObjects holds spacers as well as entries, so this loop removes both; listViews holds
  // only the entries.
  for (auto& ref : spawnedObjects) {
    if (engine::Object* o = ref.Get()) {
      // Out of the layout at once; the objects go at the end of the frame phase.
      o->SetActive(false);
      engine::Engine::Instance().Destroy(*o);
    }
  }
  spawnedObjects.clear();
  listViews.clear();
  currentHighlight = nullptr;
}

std::vector<ListViewItem*> ListView::Items() const {
  std::vector<ListViewItem*> out;
  for (const auto& r : listViews)
    if (ListViewItem* i = r.Get()) out.push_back(i);
  return out;
}

void ListView::AddMargin(float margin) {
  // A spacer is another copy of the template, so it brings along a layout element if the template
  // has one.
  std::vector<engine::Object*> made = engine::SceneFile::Load(templateText_, "list spacer", itemContainer.Get());
  if (made.empty()) return;
  engine::Object& spacer = *made.front();
  spacer.SetName("SpacerObject");
  // Registered for Clear but not in listViews, so spacers take no part in indices, focus or
  // centring.
  spawnedObjects.emplace_back(&spacer);
  // Button and image are removed at once instead of at the end of the frame, leaving just an empty
  // gap to be laid out.
  for (engine::Button* b : spacer.GetComponents<engine::Button>()) engine::Engine::Instance().DestroyImmediate(*b);
  for (engine::Image* i : spacer.GetComponents<engine::Image>()) engine::Engine::Instance().DestroyImmediate(*i);
  if (auto* le = spacer.GetComponent<engine::LayoutElement>()) {
    // Only the size along the scroll direction is changed; the other one stays as in the template.
    if (isHorizontal) le->minWidth = le->preferredWidth = margin;
    else le->minHeight = le->preferredHeight = margin;
  }
  for (engine::Object* child : spacer.Children()) child->SetActive(false);
  spacer.SetActive(true);
}

void ListView::Bind(const std::vector<std::any>& list, bool addMargin, std::optional<bool> scrollToFocused_) {
  if (scrollToFocused_) scrollToFocused = *scrollToFocused_;
  Clear();
  // The state is reset before the early return below, so binding an empty list also leaves no old
  // focus, request or centring behind.
  focusIndex = 0;
  transitionPhase = 1;
  lastRequestedFocus = requestedFocus = -1;
  if (list.empty() || !itemTemplate || !itemContainer) return;
  // Looked up again because the container, and with it the direction, may have been set or changed
  // since the list was built.
  FindParts();
  engine::Object& templateObject = itemTemplate->GetObject();
  // The template is turned into text once, and each entry and spacer is loaded from that text.
  templateText_ = engine::SceneFile::Save({&templateObject});

  bool margins = false;
  float margin = 0;
  if (addMargin && scrollToFocused && scrollRect) {
    const engine::Vector2 viewport = scrollRect->Size();
    auto* le = templateObject.GetComponent<engine::LayoutElement>();
    auto* group = itemContainer->GetComponent<engine::LinearLayoutGroup>();
    const float minSize = le ? (isHorizontal ? le->minWidth : le->minHeight) : 0;
    const float spacing = group ? group->spacing : 0;
    // Sized so that the first and last entries can reach the middle of the view. With a viewport
    // of 600, entries of 100 and spacing 10 the margin is 300 - 50 - 10 = 240: spacer 240, spacing
    // 10 and half an entry 50 put the first entry's centre at 300.
    margin = Axis(viewport) / 2 - std::max(0.0f, minSize) / 2 - spacing;
    AddMargin(margin);
    margins = true;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    std::vector<engine::Object*> made = engine::SceneFile::Load(templateText_, "list entry", itemContainer.Get());
    if (made.empty()) continue;
    engine::Object& entry = *made.front();
    // Recorded before the check below, so Clear also removes a copy that turns out to have no
    // ListViewItem.
    spawnedObjects.emplace_back(&entry);
    ListViewItem* item = entry.GetComponent<ListViewItem>();
    if (!item) {
      engine::Log::Error("ListView: the entry template has no ListViewItem");
      entry.SetActive(true);
      continue;
    }
    listViews.emplace_back(item);
    // The index is the position in listViews, not in the data: a copy that failed to load leaves
    // no gap, and centring can rely on indices running from 0 to Count() - 1.
    item->Bind(static_cast<int>(listViews.size()) - 1, list[i]);
    entry.SetActive(true);
  }
  if (margins) AddMargin(margin);
  // FrameTick does nothing until FocusItem clears this, so a new list stays still until something
  // is focused.
  disableAllFocusBehaviour = true;
  scrollToFocusedImpl = scrollToFocused;
  // A new detector forgets a touch already in progress; if the finger is still down, the next tick
  // sees it as a new start.
  touchDetector = TouchDetector{};
  touchDetector.isHorizontal = isHorizontal;
  touchDetector.onTouchStart = [this] { OnTouchStart(); };
  touchDetector.onTouchStay = [this] { OnTouchStay(); };
  touchDetector.onTouchEnd = [this] { OnTouchEnd(); };
  inertiaTimer.Cancel();
  inertiaTimer.onTimerFinished = [this] { OnInertiaFinished(); };
  // No speed limit until a drag has ended and OnInertiaFinished sets one.
  maximumVelocity = std::numeric_limits<float>::max();
  // Lays the new entries out now, so an InitialFocus called right after Bind scrolls over the real
  // content size.
  engine::Canvas::ForceUpdateCanvases();
}

// ---- Focus ---------------------------------------------------------------------------------------

void ListView::InitialFocus(int index) {
  if (!Valid(index)) return;
  // Forced on so that FocusItem calls CenterItem, which works out the toAnchor used below.
  scrollToFocusedImpl = true;
  FocusItem(index);
  // Exactly 1 comes up for the first entry of a vertical list and the last of a horizontal one; it
  // is pulled in by the epsilon before the jump.
  if (toAnchor == 1) toAnchor = 1 - NORMALIZED_POSITION_EPSILON;
  // Jumps there directly; setting the phase back to 1 below cancels the gradual centring that
  // CenterItem has just started.
  SetScrollPosition(toAnchor);
  if (scrollComponent) scrollComponent->StopMovement();
  transitionPhase = 1;
  // Takes back the forced setting from above if the list doesn't normally scroll to its focus.
  ResetScrollToFocused();
}

void ListView::FocusItem(int index) {
  if (!Valid(index)) return;
  FocusItem(listViews[static_cast<size_t>(index)].Get());
}

void ListView::FocusItem(ListViewItem* item) {
  if (!item) return;
  // Setting requestedFocus as well stops FrameTick from replacing this highlight with the
  // centre-most entry.
  focusIndex = requestedFocus = item->Index();
  if (scrollToFocusedImpl) CenterItem(item);
  HighlightItem(item);
  // From here on FrameTick handles touches and centring.
  disableAllFocusBehaviour = false;
}

void ListView::CenterItem(ListViewItem* item) {
  if (!item) return;
  const int n = Count();
  // Spreads the entries evenly over 0 to 1: index 1 of 5 gives 0.25. A single entry gives 0, which
  // also avoids dividing by zero.
  const float x = n < 2 ? 0.0f : static_cast<float>(item->Index()) / static_cast<float>(n - 1);
  // A vertical scroll position counts from the bottom, with 1 at the top, so index 1 of 5 becomes
  // 0.75 there.
  toAnchor = isHorizontal ? x : 1 - x;
  transitionPhase = 0;
}

// Unlike FocusItem, this centres and highlights without changing focusIndex or requestedFocus.
void ListView::ScrollToItem(ListViewItem* item) {
  CenterItem(item);
  HighlightItem(item);
}

void ListView::ScrollToOffset(float offset) {
  // The offset is a normalised position from 0 to 1, not a distance in pixels.
  toAnchor = offset;
  transitionPhase = 0;
}

void ListView::HighlightItem(int index) {
  if (!Valid(index)) return;
  HighlightItem(listViews[static_cast<size_t>(index)].Get());
}

void ListView::HighlightItem(ListViewItem* item) {
  ListViewItem* old = currentHighlight.Get();
  if (old && old != item) {
    old->ConfirmDeselect();
    if (onSubmit && onDeSelect && item) onDeSelect(item);
  }
  if (!item) return;
  // The event system ignores a selection asked for while it is already selecting. The selection
  // made here comes back through OnSelect, which must not take it for the player's.
  if (engine::EventSystem* es = engine::EventSystem::Current()) {
    highlighting_ = true;
    es->SetSelectedGameObject(&item->GetObject());
    highlighting_ = false;
  }
  item->ConfirmSelect();
  currentHighlight = item;
  // Reported even when the item was highlighted already, which FrameTick can cause on tick after
  // tick, so a handler has to cope with repeats.
  if (onSelect) onSelect(item);
}

void ListView::Next(int offset) {
  if (listViews.empty()) return;
  // Stops at both ends instead of wrapping round: on the last entry, Next(1) focuses the same
  // entry again.
  focusIndex = std::clamp(focusIndex + offset, 0, Count() - 1);
  FocusItem(focusIndex);
}

// ---- Events --------------------------------------------------------------------------------------

void ListView::OnScroll(engine::PointerEventData& e) {
  // Only the sign counts, so a fast turn of the wheel still moves by one entry per event.
  if (e.scrollDelta.y < 0) Next(-1);
  else if (e.scrollDelta.y > 0) Next(1);
}

void ListView::OnSubmit(ListViewItem* item) {
  if (onSubmit) onSubmit(item);
}

void ListView::OnPointerClick(ListViewItem* item, int clickCount, bool mouse) {
  // A mouse click is a tap that needs no touch: the clicked entry is the focus. (A finger's tap
  // is decided when the touch ends, which knows whether it was a drag.)
  if (item && mouse) {
    // A click centres its entry even in a list that doesn't normally do so; ResetScrollToFocused
    // takes this back once the centring is done.
    scrollToFocusedImpl = true;
    FocusItem(item);
  }
  if (onPointerClick) onPointerClick(item, clickCount);
}

void ListView::OnSelect(ListViewItem* item) {
  // HighlightItem's own selection returns here while highlighting_ is set; going on would call
  // FocusItem from within itself.
  if (!item || highlighting_) return;
  if ((MenuSystem::instance && MenuSystem::instance->UseControllerInput()) || !TouchOnScreen()) {
    // The controller, the arrow keys and the mouse move the focus at once.
    FocusItem(item);
  } else if (item->Index() != focusIndex) {
    // With a finger down the entry is only remembered, because the touch may still become a drag.
    // OnTouchStart or the line below turns it into a request, and OnTouchEnd decides whether to
    // act on it.
    lastRequestedFocus = item->Index();
    // The touch may have been seen starting before the entry under it was selected: it is that
    // touch's entry all the same.
    if (touchDetector.IsATouchGoingOn()) requestedFocus = item->Index();
  }
}

bool ListView::TouchOnScreen() { return engine::Input::HasInstance() && engine::Input::Instance().TouchCount() > 0; }

// Controller input moves the focus by entry, so the focused one has to be scrolled into view
// whatever the list's own setting is.
void ListView::OnInputModeUpdated(bool useController) { scrollToFocusedImpl = useController ? true : scrollToFocused; }

void ListView::ResetScrollToFocused() {
  // Has work to do only when scrolling was forced on against the list's own setting; it then stays
  // on just for controller input.
  if (scrollToFocusedImpl && !scrollToFocused)
    scrollToFocusedImpl = MenuSystem::instance != nullptr && MenuSystem::instance->UseControllerInput();
}

void ListView::BringItemToStart(ListViewItem*) { throw std::logic_error("ListView.BringItemToStart is not implemented"); }

void ListView::BringItemToEnd(ListViewItem*) { throw std::logic_error("ListView.BringItemToEnd is not implemented"); }

// ---- Geometry ------------------------------------------------------------------------------------

float ListView::GetScrollSize() const {
  if (!scrollRect || !itemContainer) return 0;
  auto* content = itemContainer->GetComponent<engine::RectTransform>();
  if (!content) return 0;
  // The result is how far the content can travel: content of 1500 in a view of 600 gives 900. It
  // is negative when the content is smaller than the view.
  const WorldBox c = BoxOf(*content), v = BoxOf(*scrollRect);
  return isHorizontal ? c.Size().x - v.Size().x : c.Size().y - v.Size().y;
}

float ListView::ScrollPosition() const {
  if (!scrollComponent) return 0;
  return isHorizontal ? scrollComponent->HorizontalNormalizedPosition() : scrollComponent->VerticalNormalizedPosition();
}

void ListView::SetScrollPosition(float p) {
  if (!scrollComponent) return;
  if (isHorizontal) scrollComponent->SetHorizontalNormalizedPosition(p);
  else scrollComponent->SetVerticalNormalizedPosition(p);
}

int ListView::FindCentreMostItem() const {
  if (listViews.empty() || !scrollRect) return focusIndex;
  const WorldBox view = BoxOf(*scrollRect);
  const float c = isHorizontal ? view.Center().x : view.Center().y;
  const ListViewItem* low = nullptr;
  const ListViewItem* high = nullptr;
  float lowDistance = 0, highDistance = 0;
  for (const auto& ref : listViews) {
    const ListViewItem* item = ref.Get();
    if (!item || !item->rect) continue;
    const WorldBox box = BoxOf(*item->rect);
    // Positive when the entry lies on the lower-coordinate side of the centre, left or below; an
    // entry exactly at the centre counts as low with distance 0.
    const float d = c - (isHorizontal ? box.Center().x : box.Center().y);
    if (d >= 0) {
      if (!low || d < lowDistance) {
        low = item;
        lowDistance = d;
      }
    } else if (!high || -d < highDistance) {
      high = item;
      highDistance = -d;
    }
  }
  const float v = scrollComponent ? Axis(scrollComponent->Velocity()) : 0;
  const ListViewItem* winner = nullptr;
  // A moving list prefers the entry that is coming towards the centre: positive velocity carries
  // content to higher coordinates, so the low side is arriving. At rest, or with no entry on that
  // side, distance or the remaining side decides.
  if (low && v > 0) winner = low;
  else if (high && v < 0) winner = high;
  else if (low && high) winner = lowDistance < highDistance ? low : high;
  else winner = low ? low : high;
  // Happens when no entry is left alive or none has a rectangle.
  if (!winner) {
    engine::Log::Warning("ListView.FindCentreMostItem() corner case 1");
    engine::Log::Warning("ListView.FindCentreMostItem() corner case 2");
    return 0;
  }
  return winner->Index();
}

// ---- Per frame -----------------------------------------------------------------------------------

void ListView::CenteringStep() {
  if (transitionPhase == 1 || !scrollComponent) return;
  const float p = ScrollPosition();
  // The speed is proportional to the distance left, so the list slows down as it arrives. The
  // minus sign is there because content moves towards lower coordinates as the normalised position
  // rises. With centeringSpeed 4, a scroll size of 1000, p at 0.25 and the target at 0.75, v is 4
  // * -0.25 * 1000 * 0.5 = -500.
  const float v = std::clamp(centeringSpeed * -0.25f * GetScrollSize() * (toAnchor - p), -maximumVelocity, maximumVelocity);
  // The scroll view drops a velocity under 1 px/s (after this frame's deceleration), so a short
  // list would stop short of the target and never finish its centring: that last part is a jump.
  const float kept = scrollComponent->inertia
                         ? std::pow(scrollComponent->decelerationRate, engine::Time::UnscaledDeltaTime())
                         : 1.0f;
  // A list whose content exactly fits the view has a speed of 0, so it counts as stalled and
  // finishes in a single step.
  const bool stalled = std::fabs(v) * kept < kSlowestScroll;
  if (std::fabs(p - toAnchor) < NORMALIZED_POSITION_EPSILON || stalled) {
    if (stalled) SetScrollPosition(toAnchor);
    scrollComponent->StopMovement();
    transitionPhase = 1;
    // The centring may have run on a forced setting; it has served its purpose now.
    ResetScrollToFocused();
    return;
  }
  scrollComponent->SetVelocity(isHorizontal ? engine::Vector2{v, 0} : engine::Vector2{0, v});
}

void ListView::SizeFallOff() {
  if (!scrollRect) return;
  const WorldBox view = BoxOf(*scrollRect);
  const float c = isHorizontal ? view.Center().x : view.Center().y;
  const float s = isHorizontal ? view.Size().x : view.Size().y;
  for (const auto& ref : listViews) {
    ListViewItem* item = ref.Get();
    // The size check keeps the division below from dividing by zero in a view that has no extent
    // yet.
    if (!item || !item->rect || s <= 0) continue;
    const WorldBox box = BoxOf(*item->rect);
    const float d = std::fabs(c - (isHorizontal ? box.Center().x : box.Center().y));
    // An entry at the centre gets 1, and one a full view length away or more gets 0 for a positive
    // power. In a view of 600, an entry 150 from the centre has 1 - 0.25 = 0.75, which a power of
    // 2 turns into 0.5625.
    item->SetHighlightFactor(std::pow(1 - Clamp01(d / s), sizeFallOffPower));
  }
}

void ListView::OnTouchStart() {
  // Takes over the entry that OnSelect remembered, or -1 if none has been since Bind.
  requestedFocus = lastRequestedFocus;
  ResetScrollToFocused();
}

void ListView::OnTouchStay() {
  // Ends any centring, so the list doesn't pull against the finger; the timer of an earlier drag
  // is dropped for the same reason.
  transitionPhase = 1;
  inertiaTimer.Cancel();
  if (scrollToFocusedImpl && requestedFocus != -1) HighlightItem(requestedFocus);
}

void ListView::OnTouchEnd() {
  // Compares only where the touch began and was last seen, so a finger that moves away and comes
  // back still counts as a tap.
  if (std::fabs(touchDetector.touchEndPos - touchDetector.touchStartPos) > tapOrScrollBoundaryDistance) {
    inertiaTimer.Start(inertiaDuration);
    // While the list coasts, -1 makes FrameTick highlight whichever entry is passing the centre.
    requestedFocus = -1;
    return;
  }
  // A tap lifts the speed limit that an earlier drag may have left behind.
  maximumVelocity = std::numeric_limits<float>::max();
  if (requestedFocus != -1) {
    scrollToFocusedImpl = true;
    FocusItem(requestedFocus);
  }
}

void ListView::OnInertiaFinished() {
  const int i = FindCentreMostItem();
  // Skipped only when the list is already being centred on this same entry.
  if (i != focusIndex || transitionPhase >= 1) FocusItem(i);
  const float v = scrollComponent ? std::fabs(Axis(scrollComponent->Velocity())) : 0;
  // Centring goes on no faster than the list was coasting, so there is no sudden jerk, but the
  // limit never drops below minimumVelocity, so a list that has nearly stopped still arrives.
  maximumVelocity = std::max(v, minimumVelocity);
}

void ListView::FrameTick() {
  if (listViews.empty() || disableAllFocusBehaviour) return;
  bool touching = false;
  engine::Vector2 position{0, 0};
  if (engine::Input::HasInstance() && engine::Input::Instance().TouchCount() > 0) {
    touching = true;
    // Only the first touch counts; further fingers are ignored.
    position = engine::Input::Instance().GetTouch(0).position;
  }
  const float dt = engine::Time::UnscaledDeltaTime();
  // Runs before the check below, because a tap that ends on this tick can switch
  // scrollToFocusedImpl on and start centring at once.
  touchDetector.Update(touching, position, dt);
  if (scrollToFocusedImpl) {
    // Unscaled: a paused game's menus still settle after a drag.
    inertiaTimer.Update(dt);
    // Highlights without moving focusIndex; the focus itself follows when the inertia timer runs
    // out.
    if (requestedFocus == -1) HighlightItem(FindCentreMostItem());
    // Comes after the timer, so a target picked on this tick is steered towards straight away.
    if (!touchDetector.IsATouchGoingOn()) CenteringStep();
  }
  if (centerItemSizeIncrease) SizeFallOff();
}
