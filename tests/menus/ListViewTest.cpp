// The menus' list view: building entries from a template with centring margins, the centring
// targets, focus by tap, drag and coasting, the wheel, the centre-most search and the size
// highlight.
#include <cmath>
#include <limits>

#include "tests/menus/ListFixture.h"

namespace floppet_test {
namespace {

using engine::Vector2;

// These tests check the list view's layout, focus, scrolling and highlight on the list built by
// ListFixture. MakeList gives an unbound list and replaces an earlier one, Bind creates the
// entries, and InitialFocus jumps to one and enables the per-frame work. Tests then inject input
// or place the content by hand, step frames and read the list's fields. Entries lie 110 px apart,
// so with margins entry i is centred at offset 110 x i, and most expected numbers follow from
// that.
class ListViewTest : public ListFixture {};

TEST_F(ListViewTest, BindMakesOneEntryPerElementBetweenTwoSpacers) {
  MakeList();
  list->Bind(Elements(5), true);
  ASSERT_EQ(list->Count(), 5);
  // Five entries and two spacers. Count leaves the spacers out, so an index into spawnedObjects is
  // one higher than the entry's index when margins are on.
  ASSERT_EQ(list->spawnedObjects.size(), 7u);
  EXPECT_EQ(list->spawnedObjects.front()->Name(), "SpacerObject");
  EXPECT_EQ(list->spawnedObjects.back()->Name(), "SpacerObject");
  // A spacer without a button cannot take the focus or a click, although it sits in the same
  // container as the entries.
  EXPECT_EQ(list->spawnedObjects.front()->GetComponent<engine::Button>(), nullptr);
  EXPECT_NEAR(list->spawnedObjects.front()->GetComponent<engine::RectTransform>()->Size().y, 190, 1e-3f);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Item(i)->Index(), i);
    EXPECT_EQ(std::any_cast<std::string>(Item(i)->Data()), "element " + std::to_string(i));
    EXPECT_TRUE(Item(i)->GetObject().ActiveSelf());
    EXPECT_TRUE(Item(i)->GetObject().GetComponent<MenuButton>()->listViewMode);
  }
  // The template stays hidden while its copies are active, or it would appear as an extra entry.
  EXPECT_FALSE(list->itemTemplate->GetObject().ActiveSelf());
  EXPECT_EQ(list->scrollComponent->scrollSensitivity, 0) << "the wheel steps entries, it does not move the content";
  // Rebinding replaces every entry; without margins there are no spacers.
  list->Bind(Elements(2), false);
  // The list forgets the old objects at once, but the container still holds them until the frame
  // ends: 7 old and 2 new make 9 children.
  EXPECT_EQ(list->spawnedObjects.size(), 2u);
  EXPECT_EQ(contentRect->GetObject().Children().size(), 9u) << "the old ones go at the end of the frame";
  Frame();
  EXPECT_EQ(contentRect->GetObject().Children().size(), 2u);
}

TEST_F(ListViewTest, WithMarginsEveryEntryCanBeCentredAndThePositionRunsWithTheIndex) {
  MakeList();
  list->Bind(Elements(5), true);
  // Entries 0 and 4 are the telling ones, as only the spacers let the ends reach the middle.
  for (int i : {0, 1, 3, 4}) {
    list->InitialFocus(i);
    const auto view = list->scrollRect->GetWorldCorners();
    const auto entry = Item(i)->rect->GetWorldCorners();
    // Corners 0 and 2 are opposite, so half the sum of their y values is the middle of each
    // rectangle.
    EXPECT_NEAR((entry[0].y + entry[2].y) / 2, (view[0].y + view[2].y) / 2, 0.5f) << "entry " << i;
  }
}

// Targets are normalised scroll positions. A vertical list counts from 1 at the top, so entry 1 of
// 5 gets 1 - 1/4 = 0.75; a horizontal one counts from 0 and gets 0.25. A single entry has no
// distance to divide by and takes the start value. InitialFocus stops at 0.999 where the vertical
// target would be 1.
TEST_F(ListViewTest, CentringTargets) {
  struct Case {
    bool horizontal;
    int entries, index;
    float target, initial;  // CenterItem's target; where InitialFocus jumps
  } cases[] = {
      {false, 5, 1, 0.75f, 0.75f}, {false, 5, 0, 1.0f, 0.999f}, {false, 5, 4, 0.0f, 0.0f},
      {true, 5, 1, 0.25f, 0.25f},  {false, 1, 0, 1.0f, 0.999f}, {true, 1, 0, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.horizontal ? "horizontal " : "vertical ") << c.entries << " entries, entry " << c.index);
    MakeList(c.horizontal);
    list->Bind(Elements(c.entries), true);
    list->CenterItem(Item(c.index));
    EXPECT_FLOAT_EQ(list->toAnchor, c.target);
    // Phase 0 means the centring is still to run. InitialFocus jumps instead and so ends in phase
    // 1.
    EXPECT_EQ(list->transitionPhase, 0);
    list->InitialFocus(c.index);
    EXPECT_FLOAT_EQ(list->toAnchor, c.initial);
    EXPECT_EQ(list->transitionPhase, 1);
    EXPECT_EQ(list->focusIndex, c.index);
  }
}

TEST_F(ListViewTest, AnEmptyListAndAFreshBindDoNothingPerFrame) {
  MakeList();
  list->Bind(Elements(0), true);
  EXPECT_EQ(list->Count(), 0);
  // Neither call has an entry to go to. They must leave the highlight empty and not index into the
  // list.
  list->Next(1);
  list->InitialFocus(0);
  Frame();
  EXPECT_EQ(list->currentHighlight.Get(), nullptr);
  EXPECT_EQ(events->CurrentSelectedGameObject(), nullptr);

  list->Bind(Elements(5), true);
  ScrollTo(330);  // entry 3 at the centre
  // 200 px is well beyond the tap limit, so this would start the coasting if the list had had a
  // first focus.
  Swipe({0, 0}, 200);
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(list->currentHighlight.Get(), nullptr) << "no coasting, no highlight before the first focus";
  EXPECT_FALSE(list->inertiaTimer.IsActive());
  EXPECT_NEAR(contentRect->AnchoredPosition().y, 330, 1) << "no centring either";
}

TEST_F(ListViewTest, IndicesOutsideTheEntriesAreRefused) {
  MakeList();
  list->Bind(Elements(5), true);
  list->InitialFocus(2);
  const float anchor = list->toAnchor;
  // 5 is the first index past the end and -1 the last before the start. All three calls must leave
  // focus, highlight and target as entry 2 set them.
  for (int bad : {-1, -7, 5, 99}) {
    list->FocusItem(bad);
    list->HighlightItem(bad);
    list->InitialFocus(bad);
    EXPECT_EQ(list->focusIndex, 2) << bad;
    EXPECT_EQ(list->currentHighlight.Get(), Item(2)) << bad;
    EXPECT_EQ(list->toAnchor, anchor) << bad;
  }
}

TEST_F(ListViewTest, TheWheelStepsOneEntryAndStopsAtTheEnds) {
  MakeList();
  list->Bind(Elements(3), true);
  list->InitialFocus(0);
  int selected = 0;
  // Set after InitialFocus, so the count covers only what the wheel causes.
  list->onSelect = [&](ListViewItem*) { ++selected; };
  const float before = contentRect->AnchoredPosition().y;
  // Over an entry: the entry hands the wheel to its list.
  input.InjectMouseMove(Vector2{640, 360}, {0, 0});
  Frame();
  // A sideways wheel (y 0) steps nothing.
  struct Step {
    Vector2 wheel;
    int focus;
  } steps[] = {{{0, -1}, 0}, {{0, 1}, 1}, {{1, 0}, 1}, {{0, 1}, 2}, {{0, 1}, 2}, {{0, 0}, 2}, {{0, -1}, 1}};
  // A positive y moves to the next entry and a negative one to the previous. At either end the
  // index is clamped, yet onSelect is raised again.
  for (const Step& s : steps) {
    selected = 0;
    input.InjectMouseWheel(s.wheel);
    Frame();
    EXPECT_EQ(list->focusIndex, s.focus) << "after a step of " << s.wheel.x << ", " << s.wheel.y;
    if (s.wheel.y != 0) {
      EXPECT_GE(selected, 1) << "the focus is given again, clamped or not";
    }
  }
  EXPECT_NE(contentRect->AnchoredPosition().y, before) << "the centring follows the focus";
}

// The limit of 50 px is inclusive and applies in both directions. A tap focuses the entry recorded
// under the finger, while a drag discards it and starts the coasting.
TEST_F(ListViewTest, ATouchUpToFiftyPixelsIsATapBeyondItIsADrag) {
  struct Case {
    float travel;
    bool tap;
  } cases[] = {{0, true}, {50, true}, {-50, true}, {50.1f, false}, {-50.1f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.travel);
    MakeList();
    list->Bind(Elements(5), true);
    list->InitialFocus(0);
    Frame();
    // The touch lands on entry 1 (110 px below the centred entry 0): under the finger the
    // selection is only recorded.
    Swipe({0, -110}, c.travel, false, [&] {
      list->OnSelect(Item(1));
      EXPECT_EQ(list->lastRequestedFocus, 1);
      EXPECT_EQ(list->focusIndex, 0);
    });
    if (c.tap) {
      EXPECT_EQ(list->focusIndex, 1);
      EXPECT_FALSE(list->inertiaTimer.IsActive());
      // After a tap the centring has no speed limit; after a drag the limit is set when the
      // coasting ends.
      EXPECT_EQ(list->maximumVelocity, std::numeric_limits<float>::max());
    } else {
      // -1 means that no request is pending, so the entry touched at the start of the drag is not
      // focused later.
      EXPECT_EQ(list->requestedFocus, -1);
      EXPECT_TRUE(list->inertiaTimer.IsActive());
    }
  }
}

TEST_F(ListViewTest, AfterADragTheListCoastsThreeQuartersOfASecondOnUnscaledTime) {
  MakeList();
  list->Bind(Elements(8), true);
  list->InitialFocus(0);
  Frame();
  engine.SetTimeScale(0);  // a paused game's menus settle too
  ScrollTo(440);           // entry 4 at the centre
  Swipe({0, 0}, 120);
  ASSERT_TRUE(list->inertiaTimer.IsActive());
  // Removes the speed left by the swipe, so entry 4 stays nearest to the centre and the centring
  // starts from rest.
  scroll->StopMovement();
  // The frame that saw the touch end counts 0.02 s of the 0.75 s.
  Frames(35);
  EXPECT_TRUE(list->inertiaTimer.IsActive()) << "0.72 s";
  // Focus and highlight are separate while coasting: the highlight is already on entry 4, and the
  // focus follows when the timer ends.
  EXPECT_EQ(list->focusIndex, 0);
  EXPECT_EQ(list->currentHighlight.Get(), Item(4)) << "while coasting the highlight follows the centre";
  Frames(2);
  EXPECT_FALSE(list->inertiaTimer.IsActive()) << "0.76 s";
  EXPECT_EQ(list->focusIndex, 4);
  EXPECT_EQ(list->maximumVelocity, 100) << "at rest the centring starts no faster than the minimum";
}

// At rest the nearer entry wins: at offset 175, entry 2 is 45 px away and entry 1 is 65. When the
// content moves, direction outranks distance: at 155 with velocity 10, entry 2 is chosen although
// entry 1 is nearer.
TEST_F(ListViewTest, TheCentreMostEntryIsTheOneMovingTowardTheCentre) {
  MakeList();
  list->Bind(Elements(5), true);
  list->InitialFocus(0);
  // Entry 1 lies above the centre (the high side), entry 2 below it (the low side).
  struct Case {
    float offset, velocity;
    int expected;
  } cases[] = {
      {165, 0, 1},     // exactly between: the high side
      {175, 0, 2},     // nearer entry 2
      {155, 0, 1},     // nearer entry 1
      {155, 10, 2},    // content moving up: the entry below comes toward the centre
      {175, -10, 1},   // moving down: the entry above
      {0, 10, 0},      // entry 0 right at the centre counts as the low side
      {-300, -10, 0},  // everything below the centre: no high side
  };
  for (const Case& c : cases) {
    // No frame runs between placing the content, setting the velocity and searching, so scrolling
    // cannot change either value first.
    ScrollTo(c.offset);
    scroll->SetVelocity({0, c.velocity});
    EXPECT_EQ(list->FindCentreMostItem(), c.expected) << "offset " << c.offset << ", velocity " << c.velocity;
  }
}

TEST_F(ListViewTest, SelectFocusesInControllerModeAndOnlyRecordsUnderATouch) {
  MakeList();
  list->Bind(Elements(5), true);
  list->InitialFocus(0);
  input.InjectTouch(1, engine::TouchPhase::Began, {640, 360});
  Frame();
  list->OnSelect(Item(3));
  EXPECT_EQ(list->focusIndex, 0);
  EXPECT_EQ(list->lastRequestedFocus, 3);
  // Ends the held touch first, because a selection under a finger is only recorded and would not
  // move the focus.
  input.InjectTouch(1, engine::TouchPhase::Canceled, {640, 360});
  Frame();
  menus->SwitchInputMode(true);
  EXPECT_TRUE(list->scrollToFocusedImpl);
  list->OnSelect(Item(2));
  EXPECT_EQ(list->focusIndex, 2);
  // Entry 2 of 5 lies halfway, 1 - 2/4 = 0.5. Phase 0 below shows that the list glides there and
  // does not jump.
  EXPECT_FLOAT_EQ(list->toAnchor, 0.5f);
  EXPECT_EQ(list->transitionPhase, 0);
  // The centring runs until the entry is centred, then stops.
  for (int i = 0; i < 1000 && list->transitionPhase != 1; ++i) Frame();
  EXPECT_EQ(list->transitionPhase, 1);
  EXPECT_NEAR(contentRect->AnchoredPosition().y, 220, 0.01f) << "exactly there, not stopped a pixel short";
}

TEST_F(ListViewTest, AListThatDoesNotFollowTheFocusStillCentresItForTheController) {
  MakeList();
  // The last argument turns off following the focus. InitialFocus still has to scroll once, so it
  // switches the following on for the jump and restores it afterwards.
  list->Bind(Elements(5), true, false);
  list->InitialFocus(1);
  EXPECT_FALSE(list->scrollToFocusedImpl) << "pointer mode: back to the list's own setting after the jump";
  menus->SwitchInputMode(true);
  list->InitialFocus(2);
  EXPECT_TRUE(list->scrollToFocusedImpl) << "the controller always centres";
}

TEST_F(ListViewTest, HighlightSwapsColoursOrGrowsOnUnscaledTime) {
  MakeList();
  // Entries are copies of the template, so the mode has to be set before the Bind that creates
  // them.
  templateItem->highlightMode = ListViewItem::HighlightMode::Color;
  list->Bind(Elements(3), false);
  std::vector<ListViewItem*> deselected;
  list->onDeSelect = [&](ListViewItem* i) { deselected.push_back(i); };
  list->HighlightItem(0);
  list->HighlightItem(1);
  EXPECT_TRUE(deselected.empty()) << "deselect is only raised when submit is wired too";
  list->onSubmit = [](ListViewItem*) {};
  list->HighlightItem(2);
  // The callback receives the entry gaining the highlight, Item(2), and not Item(1), which loses
  // it.
  EXPECT_EQ(deselected, (std::vector<ListViewItem*>{Item(2)})) << "raised with the new entry";
  EXPECT_EQ(Item(2)->button->colors.normalColor, Item(2)->highlightColor);
  EXPECT_EQ(Item(1)->button->colors.normalColor, Item(1)->normalColor);
  EXPECT_EQ(events->CurrentSelectedGameObject(), &Item(2)->GetObject());

  templateItem->highlightMode = ListViewItem::HighlightMode::Size;
  list->Bind(Elements(3), false);
  engine.SetTimeScale(0);
  list->HighlightItem(0);
  // 12 x 0.02 = 0.24 s is 0.48 of the half second, giving a scale of 1 + 0.2 x 0.48 = 1.096. The
  // time scale is 0, so the growth must use unscaled time.
  Frames(12, 0.02f);  // 0.24 s of 0.5
  EXPECT_NEAR(ScaleOf(0), 1 + 0.2f * 0.48f, 1e-3f);
  list->HighlightItem(1);  // reverses from where it is
  // Shrinking goes on from the current size: 0.24 - 0.04 = 0.20 s is 0.40 of the way, a scale of
  // 1.08. Starting over from full size would make the entry jump.
  Frames(2, 0.02f);
  EXPECT_NEAR(ScaleOf(0), 1 + 0.2f * 0.40f, 1e-3f);
  // 0.6 s is longer than a whole transition, so both entries reach their idle states whatever
  // point they started from.
  Frames(30, 0.02f);
  EXPECT_EQ(Item(0)->state, ListViewItem::TransitionState::IdleSmall);
  EXPECT_FLOAT_EQ(ScaleOf(0), 1);
  EXPECT_EQ(Item(1)->state, ListViewItem::TransitionState::IdleBig);
  EXPECT_FLOAT_EQ(ScaleOf(1), 1.2f);
}

TEST_F(ListViewTest, EntriesGrowTowardTheCentre) {
  MakeList();
  list->centerItemSizeIncrease = true;
  list->Bind(Elements(8), true);
  list->InitialFocus(2);
  Frame();
  EXPECT_NEAR(ScaleOf(2), 1.2f, 1e-3f);
  // The growth falls off with distance over the viewport size: (1 - 110/500) = 0.78, and 0.78 to
  // the sixth is about 0.225, so the neighbours reach about 1.045.
  EXPECT_NEAR(ScaleOf(3), 1 + 0.2f * std::pow(1 - 110.0f / 500, 6.0f), 1e-3f);
  EXPECT_NEAR(ScaleOf(1), ScaleOf(3), 1e-3f);
  // 1 - 550/500 is below zero. The factor has to stop at 0, since an even power would turn a
  // negative value into growth again.
  EXPECT_FLOAT_EQ(ScaleOf(7), 1) << "550 px away, more than the viewport's size";
  // The power is read each frame, so the change shows without a new Bind: 1 + 0.2 x 0.78 = 1.156.
  list->sizeFallOffPower = 1;
  Frame();
  EXPECT_NEAR(ScaleOf(3), 1 + 0.2f * (1 - 110.0f / 500), 1e-3f);
}

// Both calls throw even for a valid entry, so a caller learns at once that the list can only
// centre an entry.
TEST_F(ListViewTest, BringingEntriesToAnEndIsNotOffered) {
  MakeList();
  list->Bind(Elements(2), false);
  EXPECT_THROW(list->BringItemToStart(Item(0)), std::logic_error);
  EXPECT_THROW(list->BringItemToEnd(Item(0)), std::logic_error);
}

}  // namespace
}  // namespace floppet_test
