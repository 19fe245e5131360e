// Widgets driven by scripted input through the input layer, headless.
#include <gtest/gtest.h>

#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimation.h"
#include "tests/engine/ui/UiTestKit.h"

namespace engine::uitest {
namespace {

// Shared helpers for the widget tests, on top of the scene that holds the canvas, the event system
// and the scripted input.
class Widgets : public UiScene {
 protected:
  // The first hit is the one in front. An empty list gives null, so a miss compares unequal to any
  // object.
  static Object* Top(const std::vector<RaycastResult>& hits) {
    return hits.empty() ? nullptr : hits.front().object.Get();
  }
  // Builds the image first and puts the button on the same object, so a ray that hits the image
  // leads to the button. Without a parent given, null is passed on to ImageBox.
  Button& MakeButton(const char* name, Vector2 pos, Vector2 size = {100, 40}, Object* parent = nullptr) {
    Image& img = ImageBox(name, pos, size, parent);
    return img.GetObject().AddComponent<Button>();
  }
};

TEST_F(Widgets, ClickAndDoubleClick) {
  Button& b = MakeButton("Play", {0, 0});
  int clicks = 0;
  b.onClick.Subscribe([&] { ++clicks; });
  Vector2 at = Screen({10, 5});
  Click(at);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(b.ClickCount(), 1);
  Click(at);  // 0.04 s later: a double click
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(b.ClickCount(), 2);
  // 30 frames of 0.02 s are 0.6 s, so the next click starts a new count at 1 instead of reaching
  // 3.
  for (int i = 0; i < 30; ++i) Frame();  // longer than the multi-click time
  Click(at);
  EXPECT_EQ(b.ClickCount(), 1);
  // A click also selects the button, and the selection outlasts the pointer's stay over it.
  EXPECT_EQ(events->CurrentSelectedGameObject(), &b.GetObject());
  EXPECT_TRUE(events->IsPointerOverGameObject());
  MoveMouse(Screen({400, 300}));
  Frame();
  EXPECT_FALSE(events->IsPointerOverGameObject());
}

// The clicks of one frame each count, in their order, and the multi-click interval is the time
// between the presses themselves: a slow frame neither hides a double click nor makes one.
TEST_F(Widgets, ADoubleClickIsToldByTheTimeBetweenThePressesAtAnyFrameRate) {
  struct Case {
    const char* what;
    std::vector<std::vector<double>> frames;  // the press times of each frame's clicks
    std::vector<int> counts;                  // the click count of each click
  };
  const Case cases[] = {
      {"two clicks 0.1 s apart inside one frame", {{0.0, 0.1}}, {1, 2}},
      {"two clicks 0.1 s apart in two frames", {{0.0}, {0.1}}, {1, 2}},
      {"three quick clicks in one frame", {{0.0, 0.1, 0.2}}, {1, 2, 3}},
      {"two clicks 0.5 s apart inside one frame", {{0.0, 0.5}}, {1, 1}},
  };
  Button& b = MakeButton("Play", {0, 0});
  std::vector<int> counts;
  // The count is read inside the handler, since several clicks of one frame would leave only the
  // last count to be seen afterwards.
  b.onClick.Subscribe([&] { counts.push_back(b.ClickCount()); });
  const Vector2 at = Screen({10, 5});
  MoveMouse(at);
  Frame();
  double start = 1000.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    counts.clear();
    for (const auto& frame : c.frames) {
      for (double t : frame) {
        // Each event carries its own time. The release comes 0.03 s after the press, before the
        // next press of any case, so the events stay in time order.
        input.InjectMouseButton(MouseButton::Left, true, at, start + t);
        input.InjectMouseButton(MouseButton::Left, false, at, start + t + 0.03);
      }
      // In the second case the frames are 0.4 s apart but the presses only 0.1 s, and the count
      // still reaches 2: the frame length must play no part.
      Frame(0.4f);  // 2.5 frames a second: each frame longer than the multi-click time
    }
    EXPECT_EQ(counts, c.counts);
    // Ten seconds between cases keep the first click of one from continuing the count of the one
    // before.
    start += 10.0;
  }
}

TEST_F(Widgets, PressThatLeavesTheButtonIsNoClick) {
  Button& b = MakeButton("Play", {0, 0});
  int clicks = 0;
  b.onClick.Subscribe([&] { ++clicks; });
  Press(Screen({0, 0}));
  EXPECT_EQ(b.CurrentSelectionState(), SelectionState::Pressed);
  // The button is 100 wide and centred, so its edge is at x = 50 and the release at 300 falls
  // outside. The press alone must not raise a click.
  Release(Screen({300, 0}));
  EXPECT_EQ(clicks, 0);
  b.SetInteractable(false);
  Click(Screen({0, 0}));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(b.CurrentSelectionState(), SelectionState::Disabled);
}

TEST_F(Widgets, StatesFadeTheTargetGraphicOnUnscaledTime) {
  Button& b = MakeButton("Play", {0, 0});
  // Halfway through this fade, after 0.1 s, the colour must lie between its two ends; the 0.2 s
  // frame that follows takes it past the end, where it must stop.
  b.colors.fadeDuration = 0.2f;
  b.colors.highlightedColor = {1, 0, 0, 1};
  engine.SetTimeScale(0);  // a paused game still animates its menus
  MoveMouse(Screen({0, 0}));
  Frame(0.1f);
  Graphic* g = b.TargetGraphic();
  ASSERT_NE(g, nullptr);
  // The highlight colour has no green, so the green channel falls towards 0 and shows how far the
  // fade has come. The bounds are wide because only being under way matters here.
  float mid = g->CanvasRendererColor().g;
  EXPECT_GT(mid, 0.05f);
  EXPECT_LT(mid, 0.95f);
  Frame(0.2f);
  EXPECT_NEAR(g->CanvasRendererColor().g, 0.0f, 1e-4f);
  // A canvas group that forbids interaction disables everything under it.
  auto& group = canvas->GetObject().AddComponent<CanvasGroup>();
  // The group's flags are plain fields, and the state is read straight after with no frame
  // between: it must follow from the group at the time of asking.
  group.interactable = false;
  EXPECT_EQ(b.CurrentSelectionState(), SelectionState::Disabled);
  group.blocksRaycasts = false;
  EXPECT_TRUE(events->RaycastAll(Screen({0, 0})).empty());
}

TEST_F(Widgets, RaycastFilterAndTargetFlag) {
  Image& img = ImageBox("Round", {0, 0}, {100, 100});
  // Only the inner circle counts.
  img.raycastFilter = [](Vector2 s, const Camera*) {
    Vector2 d = s - Screen({0, 0});
    return d.x * d.x + d.y * d.y <= 50 * 50;
  };
  EXPECT_EQ(events->RaycastAll(Screen({0, 40})).size(), 1u);
  EXPECT_TRUE(events->RaycastAll(Screen({45, 45})).empty());
  // The centre passes the filter, so an empty result there can come only from the flag.
  img.SetRaycastTarget(false);
  EXPECT_TRUE(events->RaycastAll(Screen({0, 0})).empty());
}

// Lets every click through to what lies behind.
struct ClickThrough : Component, ICanvasRaycastFilter {
  // Refuses whatever the location, so the ray goes on to the next graphic behind.
  bool IsRaycastLocationValid(Vector2, const Camera*) const override { return false; }
};

// Remembers which buttons clicked it.
struct ClickLog : Component, IPointerClickHandler {
  std::vector<PointerButton> buttons;
  void OnPointerClick(PointerEventData& e) override { buttons.push_back(e.button); }
};

TEST_F(Widgets, RightAndMiddleButtonsClickToo) {
  Image& img = ImageBox("Item", {0, 0}, {100, 100});
  auto& log = img.GetObject().AddComponent<ClickLog>();
  Button& b = MakeButton("Play", {300, 0});
  int clicks = 0;
  b.onClick.Subscribe([&] { ++clicks; });
  for (MouseButton mb : {MouseButton::Right, MouseButton::Middle, MouseButton::Left}) {
    MoveMouse(Screen({0, 0}));
    // The press and the release each get a frame, and the log must hold the buttons in the order
    // they were used, one entry for each.
    for (bool down : {true, false}) {
      input.InjectMouseButton(mb, down, Screen({0, 0}));
      Frame();
    }
  }
  EXPECT_EQ(log.buttons,
            (std::vector<PointerButton>{PointerButton::Right, PointerButton::Middle, PointerButton::Left}));
  // A button takes only the left one.
  MoveMouse(Screen({300, 0}));
  for (bool down : {true, false}) {
    input.InjectMouseButton(MouseButton::Right, down, Screen({300, 0}));
    Frame();
  }
  EXPECT_EQ(clicks, 0);
}

TEST_F(Widgets, RaycastFilterComponentsLetClicksThrough) {
  Button& back = MakeButton("Back", {0, 0}, {200, 200});
  RectTransform& panel = Box("Panel", {0, 0}, {100, 100});
  // Made after the back button and smaller than it, so it covers the middle of that button and
  // takes the first hit there.
  Image& front = ImageBox("Front", {0, 0}, {100, 100}, &panel.GetObject());
  int clicks = 0;
  back.onClick.Subscribe([&] { ++clicks; });
  ASSERT_EQ(Top(events->RaycastAll(Screen({0, 0}))), &front.GetObject());
  // The filter sits on the panel, which has no image of its own, so it must also count for the
  // graphics below it in the hierarchy.
  auto& through = panel.GetObject().AddComponent<ClickThrough>();
  Click(Screen({0, 0}));
  EXPECT_EQ(clicks, 1);
  through.SetEnabled(false);
  Click(Screen({0, 0}));
  EXPECT_EQ(clicks, 1);  // the front image takes it again
}

TEST_F(Widgets, SliderFollowsTheDragAndKeys) {
  RectTransform& area = Box("Slider", {0, 0}, {200, 20});
  Slider& s = area.GetObject().AddComponent<Slider>();
  area.GetObject().AddComponent<Image>();
  RectTransform& fill = Box("Fill", {0, 0}, {0, 0}, &area.GetObject());
  // The fill starts with no width, both anchors at the left edge. The slider then moves the right
  // anchor to the value's share of the range, so 7.5 of 10 gives 0.75.
  fill.SetAnchors({0, 0}, {0, 1});
  s.SetFillRect(&fill);
  RectTransform& handle = Box("Handle", {0, 0}, {20, 20}, &area.GetObject());
  s.SetHandleRect(&handle);
  s.SetMinValue(0);
  s.SetMaxValue(10);
  std::vector<float> heard;
  s.onValueChanged.Subscribe([&](float v) { heard.push_back(v); });

  // The bar runs from x = -100 to 100, so -50 is 50 / 200 = 0.25 of the way, or 2.5 of 10. The
  // drag's last point, 50, is 0.75 of the way, or 7.5.
  Press(Screen({-50, 0}));  // a quarter along: jumps there
  EXPECT_NEAR(s.Value(), 2.5f, 0.01f);
  for (float x : {-20.0f, 10.0f, 50.0f}) {
    MoveMouse(Screen({x, 30}));  // off the bar vertically still drags
    Frame();
  }
  EXPECT_NEAR(s.Value(), 7.5f, 0.01f);
  Release(Screen({50, 30}));
  EXPECT_NEAR(fill.AnchorMax().x, 0.75f, 1e-4f);
  EXPECT_NEAR(handle.AnchorMin().x, 0.75f, 1e-4f);
  ASSERT_FALSE(heard.empty());
  EXPECT_NEAR(heard.back(), 7.5f, 0.01f);

  size_t before = heard.size();
  // Changes the value but calls no listener, so code that mirrors a value into the slider does not
  // hear its own change back.
  s.SetValueWithoutNotify(3);
  EXPECT_EQ(heard.size(), before);
  EXPECT_EQ(s.Value(), 3);
  s.SetWholeNumbers(true);
  // Whole numbers round to the nearest, not down.
  for (auto [given, shown] : {std::pair{4.4f, 4.0f}, std::pair{4.6f, 5.0f}, std::pair{0.51f, 1.0f}}) {
    s.SetValue(given);
    EXPECT_EQ(s.Value(), shown) << given;
  }
  s.SetWholeNumbers(false);
  // 6.7 is set while fractions are allowed and must become 7 at the switch below, without another
  // SetValue.
  s.SetValue(6.7f);
  s.SetWholeNumbers(true);
  EXPECT_EQ(s.Value(), 7) << "turning whole numbers on rounds the value held";
  // Beyond the maximum, so it is held at 10.
  s.SetValue(99);
  EXPECT_EQ(s.Value(), 10);
  // Selected, left and right step it.
  Tap(KeyCode::LeftArrow);
  // With whole numbers on, one key step is 1. The slider is still selected from the press that
  // began the drag.
  EXPECT_EQ(s.Value(), 9);
}

struct CancelProbe : Component, ICancelHandler {
  int cancels = 0;
  void OnCancel(BaseEventData&) override { ++cancels; }
};

TEST_F(Widgets, CancelReachesTheSelectedObjectOnly) {
  Button& first = MakeButton("First", {0, 0});
  Button& second = MakeButton("Second", {0, 100});
  CancelProbe& a = first.GetObject().AddComponent<CancelProbe>();
  CancelProbe& b = second.GetObject().AddComponent<CancelProbe>();
  events->SetSelectedGameObject(&first.GetObject());
  Tap(KeyCode::Escape);
  EXPECT_EQ(a.cancels, 1);
  EXPECT_EQ(b.cancels, 0) << "only the selected object hears the cancel";

  events->SetSelectedGameObject(&second.GetObject());
  auto pad = input.AttachDevice("Pad");
  // The button is held for one frame and let go in the next, so a count of 1 shows that the
  // release adds nothing.
  pad->SetRawButton(InputControlType::Action2, true);
  Frame();
  pad->SetRawButton(InputControlType::Action2, false);
  Frame();
  EXPECT_EQ(a.cancels, 1);
  EXPECT_EQ(b.cancels, 1) << "the pad's second face button cancels too, once per press";

  events->ClearSelection();
  Tap(KeyCode::Escape);
  // The sum stays at the 2 already counted, one on each probe.
  EXPECT_EQ(a.cancels + b.cancels, 2) << "nothing selected, nobody cancelled";
}

// A 200 high view onto a list of twenty rows of 50, 1000 in all, which leaves 800 to scroll. The
// content hangs from the view's top edge by its own top, so its anchored y is 0 at the top of the
// list and 800 at the end.
class ScrollView : public Widgets {
 protected:
  void SetUp() override {
    Widgets::SetUp();
    RectTransform& view = Box("Scroll View", {0, 0}, {200, 200});
    view.GetObject().AddComponent<Image>();
    scroll = &view.GetObject().AddComponent<ScrollRect>();
    content = &Box("Content", {0, 0}, {0, 1000}, &view.GetObject());
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    auto& list = content->GetObject().AddComponent<VerticalLayoutGroup>();
    list.childControlHeight = list.childControlWidth = true;
    for (int i = 0; i < 20; ++i) {
      Button& item = MakeButton("Item", {0, 0}, {100, 50}, &content->GetObject());
      // The layout group controls the height of its children, so the row height comes from this
      // element and not from the button's own size.
      item.GetObject().AddComponent<LayoutElement>().preferredHeight = 50;
      items.push_back(&item);
    }
    scroll->SetContent(content);
    scroll->horizontal = false;
    // Lays everything out now, so that the tests start from settled positions and sizes without
    // running a frame first.
    Canvas::ForceUpdateCanvases();
  }
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  std::vector<Button*> items;
};

TEST_F(ScrollView, DragMovesTheContentAndInertiaCarriesOn) {
  // The normalized position runs the other way from the anchored one: 1 is the top of the list, 0
  // its end.
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);  // at the top
  int clicks = 0;
  items[1]->onClick.Subscribe([&] { ++clicks; });
  Press(Screen({0, 0}));
  for (int i = 1; i <= 10; ++i) {
    // One step a frame, so the scroll view can work out a speed from the drag; a single jump would
    // be no steady motion to carry on.
    MoveMouse(Screen({0, 20.0f * i}));
    Frame();
  }
  float dragged = content->AnchoredPosition().y;
  // It follows from where the drag began: the first 20 px step is what passed the threshold.
  EXPECT_NEAR(dragged, 180, 0.5f);
  EXPECT_GT(scroll->Velocity().y, 100);
  Release(Screen({0, 200}));
  EXPECT_EQ(clicks, 0);  // a drag is not a click on the item under it
  float after = content->AnchoredPosition().y;
  // With the button up, further movement can come only from the speed left over from the drag.
  for (int i = 0; i < 10; ++i) Frame();
  float later = content->AnchoredPosition().y;
  EXPECT_GT(later, after + 10);  // still moving
  float v = scroll->Velocity().y;
  for (int i = 0; i < 300; ++i) Frame();
  EXPECT_LT(scroll->Velocity().y, v);
  // Exactly 0, not just small: the fading speed must be cut off in the end, or the content would
  // creep on for ever.
  EXPECT_EQ(scroll->Velocity().y, 0);  // came to rest
  // Inertia must not leave the list beyond its end at 1000 - 200 = 800; the extra half is
  // tolerance.
  EXPECT_LE(content->AnchoredPosition().y, 800.5f);
  // Half of the 800 that can be scrolled is 400.
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->AnchoredPosition().y, 400, 0.02f);
  scroll->SetVelocity({0, 500});
  // Stopped before a frame runs, so the speed just given must not move the content at all.
  scroll->StopMovement();
  Frame();
  EXPECT_NEAR(content->AnchoredPosition().y, 400, 0.02f);
}

TEST_F(ScrollView, DraggedPastTheEndItSpringsBack) {
  Press(Screen({0, 0}));
  for (int i = 1; i <= 5; ++i) {
    MoveMouse(Screen({0, -20.0f * i}));  // down, past the top of the content
    Frame();
  }
  float pulled = content->AnchoredPosition().y;
  // Negative y means the list's top has been pulled down inside the view, which the default
  // movement type allows while the drag lasts.
  EXPECT_LT(pulled, 0);
  EXPECT_GT(pulled, -100);  // rubber band: less than the pointer moved
  Release(Screen({0, -100}));
  // Two seconds of frames for the spring, after which the content must be back at the top.
  for (int i = 0; i < 100; ++i) Frame();
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.5f);
}

TEST_F(ScrollView, WheelScrollsBySensitivity) {
  scroll->scrollSensitivity = 30;
  scroll->movementType = MovementType::Clamped;
  MoveMouse(Screen({0, 0}));
  Frame();
  // Two notches at a sensitivity of 30 move the content by 60. The five notches back would take it
  // to 60 - 150 = -90, and clamping holds it at 0.
  input.InjectMouseWheel({0, -2});  // towards the user: further down the list
  Frame();
  EXPECT_NEAR(content->AnchoredPosition().y, 60, 0.01f);
  input.InjectMouseWheel({0, 5});
  Frame();
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.01f);  // clamped at the top
}

// Nine buttons with the middle one selected. Columns stand at x = -120, 0 and 120, rows at y = 60,
// 0 and -60, so row 0 is the top one. At 100 by 40 each, the cells leave a gap of 20 both ways.
class Navigation3x3 : public Widgets {
 protected:
  void SetUp() override {
    Widgets::SetUp();
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) grid[row][col] = &MakeButton("Cell", {(col - 1) * 120.0f, (1 - row) * 60.0f});
    grid[1][1]->Select();
    Frame();
  }
  Object* Selected() const { return events->CurrentSelectedGameObject(); }
  Object* At(int row, int col) const { return &grid[row][col]->GetObject(); }
  Button* grid[3][3] = {};
};

TEST_F(Navigation3x3, ArrowsFollowAutomaticLinks) {
  // The links are worked out from where the buttons stand; none is set by hand. A null result
  // means there is nothing on that side.
  EXPECT_EQ(grid[1][1]->FindSelectableOnRight(), grid[1][2]);
  EXPECT_EQ(grid[1][1]->FindSelectableOnUp(), grid[0][1]);
  EXPECT_EQ(grid[0][0]->FindSelectableOnLeft(), nullptr);
  Tap(KeyCode::RightArrow);
  EXPECT_EQ(Selected(), At(1, 2));
  Tap(KeyCode::UpArrow);
  EXPECT_EQ(Selected(), At(0, 2));
  Tap(KeyCode::UpArrow);  // the edge: stays
  EXPECT_EQ(Selected(), At(0, 2));
  Tap(KeyCode::LeftArrow);
  Tap(KeyCode::LeftArrow);
  Tap(KeyCode::DownArrow);
  EXPECT_EQ(Selected(), At(1, 0));
  // Disabled cells are skipped over.
  for (int row = 0; row < 3; ++row) grid[row][1]->SetInteractable(false);
  Tap(KeyCode::RightArrow);
  EXPECT_EQ(Selected(), At(1, 2));
}

TEST_F(Navigation3x3, ExplicitLinksWinAndNoneStops) {
  grid[1][1]->navigation.mode = NavigationMode::Explicit;
  // By position the cell on the right would be (1, 2), so reaching (2, 0) shows that the explicit
  // link was used.
  grid[1][1]->navigation.selectOnRight = grid[2][0];  // wraps to the next row's start
  Tap(KeyCode::RightArrow);
  EXPECT_EQ(Selected(), At(2, 0));
  grid[2][0]->navigation.mode = NavigationMode::None;
  Tap(KeyCode::UpArrow);
  EXPECT_EQ(Selected(), At(2, 0));
  // Vertical-only navigation ignores left and right.
  grid[2][0]->navigation.mode = NavigationMode::Vertical;
  Tap(KeyCode::RightArrow);
  EXPECT_EQ(Selected(), At(2, 0));
  Tap(KeyCode::UpArrow);
  EXPECT_EQ(Selected(), At(1, 0));
}

TEST_F(Navigation3x3, DPadAndStickMoveWithRepeat) {
  auto pad = input.AttachDevice("Pad");
  pad->SetRawButton(InputControlType::DPadDown, true);
  Frame();
  EXPECT_EQ(Selected(), At(2, 1));
  pad->SetRawButton(InputControlType::DPadDown, false);
  Frame();
  // Held stick: one move, then repeats after the delay.
  pad->SetRawStick(StickId::Left, {0, 1});
  // The first frame with the stick held makes the move. The next brings the hold to 0.3 s, still
  // within the delay, and the one after to 0.6 s, past it.
  Frame(0.1f);
  EXPECT_EQ(Selected(), At(1, 1));
  Frame(0.3f);
  EXPECT_EQ(Selected(), At(1, 1));
  Frame(0.3f);
  EXPECT_EQ(Selected(), At(0, 1));
  pad->SetRawStick(StickId::Left, {0, 0});
  Frame();
  // Submit from the pad's first face button clicks the selected button.
  int clicks = 0;
  grid[0][1]->onClick.Subscribe([&] { ++clicks; });
  // Submit goes to whatever is selected, here (0, 1), where the stick left it.
  pad->SetRawButton(InputControlType::Action1, true);
  Frame();
  EXPECT_EQ(clicks, 1);
  // With the input module off nothing moves.
  pad->SetRawButton(InputControlType::Action1, false);
  events->SetInputModuleEnabled(false);
  Tap(KeyCode::DownArrow);
  EXPECT_EQ(Selected(), At(0, 1));
}

// At a low frame rate whole taps, and several of them, fall between two samples of the keys.
TEST_F(Navigation3x3, EveryKeyPressOfAFrameStepsOrSubmitsInItsTurn) {
  std::vector<Object*> clicked;
  // The button pointer is captured by value because the loop variable is gone by the time a click
  // comes.
  for (auto& row : grid)
    for (Button* b : row) b->onClick.Subscribe([&clicked, b] { clicked.push_back(&b->GetObject()); });
  using K = KeyCode;
  struct Case {
    const char* what;
    std::vector<K> taps;  // each pressed and released before the one frame
    int row, col;
    // A row of -1 stands for no click expected.
    int clickedRow = -1, clickedCol = -1;
  };
  const Case cases[] = {
      {"one tap", {K::DownArrow}, 2, 1},
      {"two taps", {K::RightArrow, K::UpArrow}, 0, 2},
      {"the same key again", {K::UpArrow, K::DownArrow, K::DownArrow}, 2, 1},
      {"S steps down", {K::S}, 2, 1},
      {"W steps up", {K::W}, 0, 1},
      {"a move, then Return on where it landed", {K::LeftArrow, K::Return}, 1, 0, 1, 0},
      {"Return, then a move", {K::Return, K::LeftArrow}, 1, 0, 1, 1},
      {"Space submits", {K::Space}, 1, 1, 1, 1},
      {"so does the keypad's Enter", {K::KeypadEnter}, 1, 1, 1, 1},
      {"other keys do nothing", {K::A, K::D, K::Tab}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from the middle cell. The log is cleared only after the frame, so nothing
    // left from the case before can count.
    grid[1][1]->Select();
    Frame();
    clicked.clear();
    for (K k : c.taps) {
      // Both events come before the frame, so by then the key is up again. Only the record of
      // presses can tell that it was hit.
      input.InjectKey(k, true);
      input.InjectKey(k, false);
    }
    Frame();
    // The order of the taps decides which cell is clicked: Left then Return clicks (1, 0), while
    // Return then Left clicks (1, 1), and both end on (1, 0).
    EXPECT_EQ(Selected(), At(c.row, c.col));
    if (c.clickedRow < 0) {
      EXPECT_TRUE(clicked.empty());
    } else {
      ASSERT_EQ(clicked.size(), 1u);
      EXPECT_EQ(clicked[0], At(c.clickedRow, c.clickedCol));
    }
  }
}

TEST_F(Navigation3x3, AHeldKeyStepsOnceWhenPressedThenRepeats) {
  grid[2][0]->Select();
  Frame();
  input.InjectKey(KeyCode::RightArrow, true);
  Frame(0.1f);
  EXPECT_EQ(Selected(), At(2, 1)) << "one step for the press, not a second for the hold";
  Frame(0.3f);
  EXPECT_EQ(Selected(), At(2, 1)) << "within the repeat delay";
  // 0.3 + 0.25 s is 0.55 s since the step, just past the delay of 0.5 s.
  Frame(0.25f);
  EXPECT_EQ(Selected(), At(2, 2)) << "the repeat";
  input.InjectKey(KeyCode::RightArrow, false);
  Frame();
  // A key the keyboard's owner (a text field being edited) takes does not navigate.
  grid[1][1]->Select();
  Frame();
  // The owner here is a cell other than the selected one: having an owner at all is enough to stop
  // the keys from navigating.
  events->SetKeyboardOwner(grid[0][0]);
  input.InjectKey(KeyCode::DownArrow, true);
  input.InjectKey(KeyCode::DownArrow, false);
  Frame();
  EXPECT_EQ(Selected(), At(1, 1));
}

TEST_F(Widgets, AHeldKeyRepeatsAtItsRateAfterTheDelay) {
  std::vector<Button*> column;
  // Six rows, one more than the steps below reach, so it is the repeat rate that sets the row and
  // not the end of the column.
  for (int i = 0; i < 6; ++i) column.push_back(&MakeButton("Row", {0, 200 - 60.0f * static_cast<float>(i)}));
  column[0]->Select();
  Frame();
  // Finds the selected button's place in the column, or -1 if the selection is somewhere else.
  auto row = [&] {
    for (size_t i = 0; i < column.size(); ++i)
      if (events->CurrentSelectedGameObject() == &column[i]->GetObject()) return static_cast<int>(i);
    return -1;
  };
  // Delay 0.5 s, then ten a second: steps at 0, 0.5, 0.6, 0.7 ...
  struct Step {
    float dt;
    int row;
  };
  input.InjectKey(KeyCode::S, true);
  // Counted from the first step, 0.43 s is still within the delay, 0.53 s brings row 2, 0.65 s row
  // 3 and 0.77 s row 4.
  for (const Step& st : {Step{0.02f, 1}, Step{0.43f, 1}, Step{0.1f, 2}, Step{0.07f, 2}, Step{0.05f, 3}, Step{0.12f, 4}}) {
    Frame(st.dt);
    EXPECT_EQ(row(), st.row) << "after " << st.dt;
  }
  input.InjectKey(KeyCode::S, false);
  Frame();
  // Twice the delay with the key up: a hold that was not ended would step again here.
  Frame(1.0f);
  EXPECT_EQ(row(), 4) << "let go, it stays";
}

TEST_F(Navigation3x3, APadTapBetweenTwoFramesStepsAndSubmits) {
  auto pad = input.AttachDevice("Pad");
  int clicks = 0;
  grid[2][1]->onClick.Subscribe([&] { ++clicks; });
  pad->SetRawButton(InputControlType::DPadDown, true);
  // Down and up without a frame between them: the device must remember the press until the next
  // frame has read it.
  pad->SetRawButton(InputControlType::DPadDown, false);
  Frame();
  EXPECT_EQ(Selected(), At(2, 1));
  Frame();
  EXPECT_EQ(Selected(), At(2, 1)) << "the tap is over: one step";
  pad->SetRawButton(InputControlType::Action1, true);
  pad->SetRawButton(InputControlType::Action1, false);
  Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Navigation3x3, HoverSelectsWhenAsked) {
  // Over cell (0, 2), but hovering does not select unless asked, so the middle cell keeps the
  // focus.
  MoveMouse(Screen({120, 60}));
  Frame();
  EXPECT_EQ(Selected(), At(1, 1));
  events->selectOnHover = true;
  // The pointer has to move once more after the switch, since it is movement and not resting on a
  // cell that selects.
  MoveMouse(Screen({121, 61}));
  Frame();
  EXPECT_EQ(Selected(), At(0, 2));
  // A pointer resting there does not take the focus back from the keyboard.
  Tap(KeyCode::LeftArrow);
  Frame();
  Frame();
  EXPECT_EQ(Selected(), At(0, 1));
  MoveMouse(Screen({122, 61}));
  Frame();
  EXPECT_EQ(Selected(), At(0, 2)) << "moving it does";
}

// A field with a text label below it, which logs what it submits and each end of an edit in
// separate lists. An edit can end without a submit, so the tests check both.
class TextEntry : public Widgets {
 protected:
  void SetUp() override {
    Widgets::SetUp();
    RectTransform& r = Box("Name", {0, 0}, {300, 40});
    r.GetObject().AddComponent<Image>();
    field = &r.GetObject().AddComponent<InputField>();
    label = &Box("Text", {0, 0}, {300, 40}, &r.GetObject()).GetObject().AddComponent<Text>();
    field->SetTextComponent(label);
    field->onSubmit.Subscribe([&](const std::string& s) { submitted.push_back(s); });
    field->onEndEdit.Subscribe([&](const std::string& s) { ended.push_back(s); });
  }
  InputField* field = nullptr;
  Text* label = nullptr;
  std::vector<std::string> submitted, ended;
};

// The caret blinks on its own clock, started when the field takes the focus (not when the game
// started): shown for the first half of each period, hidden for the second.
TEST_F(TextEntry, TheCaretBlinksFromWhenTheFieldTookTheFocus) {
  field->caretBlinkRate = 1.0f;
  // The 0.3 s matter: on a clock started with the game, 0.4 s after the click would be 0.7 s and
  // hidden, where the table expects the caret shown.
  for (int i = 0; i < 15; ++i) Frame();  // the game has run 0.3 s before the click
  Click(Screen({0, 0}));
  ASSERT_TRUE(field->IsFocused());
  const struct {
    float since;  // seconds after the click
    bool shown;
  } cases[] = {{0.1f, true}, {0.4f, true}, {0.7f, false}, {0.9f, false}, {1.2f, true}, {1.7f, false}};
  float now = 0;
  for (const auto& c : cases) {
    // Runs frames of 0.02 s until the wanted time. The small margin keeps rounding in the sum from
    // adding one frame too many.
    while (now < c.since - 0.001f) {
      Frame();
      now += 0.02f;
    }
    SCOPED_TRACE(c.since);
    ASSERT_NE(field->Caret(), nullptr);
    EXPECT_EQ(field->Caret()->Enabled(), c.shown);
  }
}

TEST_F(TextEntry, TypingEditingAndSubmit) {
  Click(Screen({0, 0}));
  ASSERT_TRUE(field->IsFocused());
  EXPECT_EQ(events->KeyboardOwner(), field);
  input.InjectText("Bob<b>é");
  Frame();
  EXPECT_EQ(field->GetText(), "Bob<b>é");
  // The last letter takes two bytes in UTF-8, and one Backspace must remove both.
  Tap(KeyCode::Backspace);
  EXPECT_EQ(field->GetText(), "Bob<b>");
  // The label shows the markup as typed.
  EXPECT_EQ(label->Layout().text, U"Bob<b>");
  // The caret stands after the last character.
  ASSERT_NE(field->Caret(), nullptr);
  float endX = field->Caret()->GetRectTransform().AnchoredPosition().x;
  // The caret's x must match the right end of the laid-out line, which is its left edge plus its
  // width.
  EXPECT_NEAR(endX, label->Layout().lines[0].left + label->Layout().lines[0].width, 0.01f);
  // Arrow keys move the caret, not the selection, while editing.
  Tap(KeyCode::LeftArrow);
  Tap(KeyCode::LeftArrow);
  Tap(KeyCode::LeftArrow);
  EXPECT_LT(field->Caret()->GetRectTransform().AnchoredPosition().x, endX - 10);
  input.InjectText("!");
  Frame();
  EXPECT_EQ(field->GetText(), "Bob!<b>");
  EXPECT_EQ(events->CurrentSelectedGameObject(), &field->GetObject());
  // In a field of one line Return submits, and it also ends the edit: the focus and the keyboard
  // are given up as well.
  Tap(KeyCode::Return);
  ASSERT_EQ(submitted.size(), 1u);
  EXPECT_EQ(submitted[0], "Bob!<b>");
  EXPECT_EQ(ended.size(), 1u);
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(events->KeyboardOwner(), nullptr);
  Frame();
  EXPECT_EQ(label->GetObject().ChildCount(), 0u);  // the caret went with the edit
}

TEST_F(TextEntry, LimitsLinesAndEscape) {
  field->characterLimit = 5;
  field->SetText("abc");
  field->ActivateInputField();
  Frame();
  // The limit of 5 leaves room for two more characters after "abc", so only "de" goes in.
  input.InjectText("defg\nh");
  Frame();
  EXPECT_EQ(field->GetText(), "abcde");
  Tap(KeyCode::Escape);  // gives the edit up
  // Escape brings back the text from before the edit. The end of the edit is still reported, but
  // no submit is.
  EXPECT_EQ(field->GetText(), "abc");
  EXPECT_TRUE(submitted.empty());
  ASSERT_EQ(ended.size(), 1u);
  // Zero means no limit; otherwise nothing could be typed below.
  field->characterLimit = 0;
  field->lineType = LineType::MultiLineNewline;
  field->ActivateInputField();
  Frame();
  Tap(KeyCode::Return);
  input.InjectText("x");
  Frame();
  EXPECT_EQ(field->GetText(), "abc\nx");
  EXPECT_TRUE(field->IsFocused());
  // Up goes to the same place in the line above; typing lands there.
  Tap(KeyCode::UpArrow);
  EXPECT_EQ(field->CaretPosition(), 1);
  input.InjectText("-");
  Frame();
  EXPECT_EQ(field->GetText(), "a-bc\nx");
}

// A slow frame holds several keys and the text typed around them: each key acts where it was
// pressed in the text.
TEST_F(TextEntry, KeysAndTextOfOneFrameTakeTheirTurns) {
  struct Step {
    const char* text;  // typed before the key (none: no key)
    KeyCode key;
  };
  // Expected text, whether the edit goes on, and what was submitted, for keys and text given in
  // one frame.
  struct Case {
    const char* what;
    std::vector<Step> steps;
    const char* after;  // typed after the last key
    const char* text;
    bool editing;
    std::vector<std::string> submitted;
  };
  using K = KeyCode;
  const Case cases[] = {
      {"Backspace takes the letter before it", {{"hel", K::Backspace}}, "p", "hep", true, {}},
      {"Left moves the caret among the letters", {{"ab", K::LeftArrow}}, "X", "aXb", true, {}},
      {"Home, then Delete", {{"xyz", K::Home}, {"", K::Delete}}, "", "yz", true, {}},
      {"Home, End, and on", {{"ab", K::Home}, {"", K::End}}, "c", "abc", true, {}},
      {"Return submits what came before it", {{"ab", K::Return}}, "cd", "ab", false, {"ab"}},
      {"Escape gives it all up", {{"ab", K::Escape}}, "cd", "", false, {}},
      {"text alone", {}, "help", "help", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    field->SetText("");
    submitted.clear();
    field->ActivateInputField();
    Frame();
    for (const Step& st : c.steps) {
      // Text and key are queued in the order they are typed. An empty text adds nothing, so two
      // keys can follow each other directly.
      input.InjectText(st.text);
      input.InjectKey(st.key, true);
      input.InjectKey(st.key, false);
    }
    input.InjectText(c.after);
    Frame();
    // What is typed after Return or Escape must be dropped, because the edit is over by then:
    // "ab", Return, "cd" leaves "ab".
    EXPECT_EQ(field->GetText(), c.text);
    EXPECT_EQ(field->IsFocused(), c.editing);
    EXPECT_EQ(submitted, c.submitted);
    // Some cases leave the field in use; ending the edit lets the next case begin a new one from
    // an empty text.
    field->DeactivateInputField();
  }
}

TEST_F(TextEntry, TextTypedForTheFieldGoesAtTheCaretWithinItsRules) {
  field->characterLimit = 6;
  field->SetText("ad");
  field->TypeText("b\nc");  // not being edited: at the end, the line break dropped
  EXPECT_EQ(field->GetText(), "adbc");
  field->ActivateInputField();
  Frame();
  // From the end of "adbc", position 4, three steps left bring the caret to 1, between the a and
  // the d.
  Tap(KeyCode::LeftArrow);
  Tap(KeyCode::LeftArrow);
  Tap(KeyCode::LeftArrow);
  field->TypeText("\x01xyz");  // a control character skipped, the limit kept
  // Four characters are there and six allowed, so x and y go in and z is refused. The caret moves
  // past the two that were taken, from 1 to 3.
  EXPECT_EQ(field->GetText(), "axydbc");
  EXPECT_EQ(field->CaretPosition(), 3);
  field->TypeText("");
  EXPECT_EQ(field->GetText(), "axydbc");
}

TEST(UiAnimation, TweensAndStatesRunOnUnscaledTime) {
  Engine engine;
  // With game time stopped, progress below can come only from unscaled time.
  engine.SetTimeScale(0);
  Object& o = engine.CreateObject("Menu");
  auto& tw = o.AddComponent<Tweener>();
  float v = -1;
  bool done = false;
  auto id = tw.TweenValue(
      0, 10, 0.1f, [&](float x) { v = x; }, Ease::Linear, [&] { done = true; });
  // The start value is handed over at once, before a frame has run; -1 would mean the setter was
  // not called yet.
  EXPECT_EQ(v, 0);
  engine.Frame(0.05f);
  // 0.05 of 0.1 s is half the way, so the linear tween stands at 5.
  EXPECT_NEAR(v, 5, 1e-4f);
  EXPECT_TRUE(tw.IsRunning(id));
  engine.Frame(0.05f);
  EXPECT_NEAR(v, 10, 1e-4f);
  EXPECT_TRUE(done);
  Color c;
  tw.TweenColor(Color::black(), Color::white(), 1.0f, [&](const Color& x) { c = x; });
  engine.Frame(0.5f);
  EXPECT_NEAR(c.r, 0.5f, 1e-4f);
  // Stopping with true finishes the tween first, so the colour jumps from half grey to its end
  // value.
  tw.StopAll(true);
  EXPECT_EQ(c, Color::white());

  auto& anim = o.AddComponent<UiAnimator>();
  float shown = 0;
  std::vector<std::string> finished;
  anim.AddState("Show", 0.2f, [&](float t) { shown = t; });
  anim.AddState("Hide", 0.2f, [&](float t) { shown = 1 - t; });
  anim.onStateFinished.Subscribe([&](const std::string& s) { finished.push_back(s); });
  anim.Play("Show");
  engine.Frame(0.1f);
  EXPECT_NEAR(shown, 0.5f, 1e-4f);
  EXPECT_TRUE(anim.IsPlaying());
  engine.Frame(0.1f);
  EXPECT_FALSE(anim.IsPlaying());
  // Played at once: the state runs with t = 1, which makes shown 1 - 1 = 0, and its end is
  // reported without a frame.
  anim.Play("Hide", true);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(finished, (std::vector<std::string>{"Show", "Hide"}));
  // An unknown name must leave the current state as it was.
  anim.Play("Spin");  // unknown: ignored
  EXPECT_EQ(anim.CurrentState(), "Hide");
}

}  // namespace
}  // namespace engine::uitest

namespace engine::uitest {
namespace {

TEST_F(Widgets, TouchTapClicksAndTouchDragScrolls) {
  Button& b = MakeButton("Play", {0, 0});
  int clicks = 0;
  b.onClick.Subscribe([&] { ++clicks; });
  // The touch's own id, 7, is what the pointer query takes; began and ended get a frame each, as a
  // press and a release do.
  input.InjectTouch(7, TouchPhase::Began, Screen({0, 0}));
  Frame();
  EXPECT_TRUE(events->IsPointerOverGameObject(7));
  input.InjectTouch(7, TouchPhase::Ended, Screen({0, 0}));
  Frame();
  EXPECT_EQ(clicks, 1);
  // A finger that is lifted is no longer over anything, unlike a mouse, which stays where it was.
  EXPECT_FALSE(events->IsPointerOverGameObject(7));
  EXPECT_EQ(b.CurrentSelectionState(), SelectionState::Highlighted);  // selected by the tap
}

}  // namespace
}  // namespace engine::uitest
