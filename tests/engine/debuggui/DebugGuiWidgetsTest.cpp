// The overlay's interactive widgets driven by scripted mouse input, headless: the current event,
// clicks that belong to the widget they began on, sliders, scroll views and movable windows.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/debuggui/DebugGui.h"

namespace engine {
namespace {

// The screen of each frame; At also needs the height to turn y round.
constexpr int kW = 800, kH = 600;

struct Drawer : IDebugGuiDrawer {
  std::function<void(DebugGui&)> draw;
  void DrawDebugGui(DebugGui& gui) override {
    if (draw) draw(gui);
  }
};

/// Input at a screen point given y down, as the widgets are placed.
DebugGuiInput At(float x, float y, bool left = false, bool right = false, float scroll = 0.0f) {
  DebugGuiInput in;
  // The input counts y up from the bottom of the screen: At(10, 20) becomes a mouse position of
  // (10, 580).
  in.mousePosition = Vector2(x, static_cast<float>(kH) - y);
  in.mouseDown[0] = left;
  in.mouseDown[1] = right;
  in.scroll = scroll;
  return in;
}

// Drives one overlay frame by frame. `gui` lives through the whole test, so a press in one Step is
// remembered in the next, and a test may swap `drawer.draw` between steps to show other widgets.
class Widgets : public ::testing::Test {
 protected:
  DebugGui gui;
  Drawer drawer;
  void SetUp() override { gui.AddDrawer(&drawer); }
  void Step(const DebugGuiInput& in) { gui.Frame(kW, kH, 0.016f, in); }
  /// Press and release at one point: two frames.
  void Click(float x, float y) {
    // The press and the release need separate frames, because a button is compared with its state
    // in the frame before.
    Step(At(x, y, true));
    Step(At(x, y, false));
  }
};

TEST_F(Widgets, TheCurrentEventNamesTheButtonAndThePosition) {
  struct Case {
    DebugGuiInput in;
    DebugGuiEventType type;
    int button;
  };
  // The rows are one continuous script, not separate cases: each event comes from the change since
  // the row before. Moving from x 10 to 40 with the right button held is a drag, while the second
  // left-button row repeats the same input and so gives None. Button is -1 when no button is
  // involved.
  const Case cases[] = {
      {At(10, 20), DebugGuiEventType::None, -1},
      {At(10, 20, false, true), DebugGuiEventType::MouseDown, 1},
      {At(40, 20, false, true), DebugGuiEventType::MouseDrag, 1},
      {At(40, 20, false, false), DebugGuiEventType::MouseUp, 1},
      {At(40, 20, true), DebugGuiEventType::MouseDown, 0},
      {At(40, 20, true), DebugGuiEventType::None, -1},
      {At(40, 20, false), DebugGuiEventType::MouseUp, 0},
      {At(40, 20, false, false, 1.0f), DebugGuiEventType::ScrollWheel, -1},
  };
  DebugGuiEvent seen;
  // The event is copied out while the frame is open, since it is asked for by a drawer.
  drawer.draw = [&](DebugGui& g) { seen = g.CurrentEvent(); };
  for (const Case& c : cases) {
    Step(c.in);
    EXPECT_EQ(seen.type, c.type);
    EXPECT_EQ(seen.button, c.button);
    EXPECT_FLOAT_EQ(seen.mousePosition.x, c.in.mousePosition.x);
    EXPECT_FLOAT_EQ(seen.mousePosition.y, static_cast<float>(kH) - c.in.mousePosition.y) << "y down, like the widgets";
  }
}

TEST_F(Widgets, AButtonClicksOnReleaseOverItWhenThePressBeganOnIt) {
  int clicks = 0, otherClicks = 0;
  drawer.draw = [&](DebugGui& g) {
    // The two buttons share their text and differ only in their rectangle. The first covers y 100
    // to 124 and the second 140 to 164, so the points at y 110 and 150 hit one each.
    if (g.Button(Rect(100, 100, 80, 24), "Save", DebugGui::DefaultLabelStyle())) ++clicks;
    if (g.Button(Rect(100, 140, 80, 24), "Save", DebugGui::DefaultLabelStyle())) ++otherClicks;
  };
  Step(At(120, 110, true));
  EXPECT_EQ(clicks, 0) << "not on the press";
  Step(At(120, 110, false));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(otherClicks, 0) << "a button of the same text elsewhere is another widget";
  // Pressed on it, released outside: no click. Pressed outside, released over it: no click.
  Step(At(120, 110, true));
  Step(At(300, 300, false));
  Step(At(300, 300, true));
  Step(At(120, 110, false));
  // Pressed on one, released on the other: neither.
  Step(At(120, 110, true));
  Step(At(120, 150, false));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(otherClicks, 0);
  // A right click is no click.
  Step(At(120, 110, false, true));
  Step(At(120, 110, false, false));
  EXPECT_EQ(clicks, 1);
  Click(120, 150);
  EXPECT_EQ(otherClicks, 1);
}

TEST_F(Widgets, AToggleFlipsOnlyInTheFrameItIsClicked) {
  bool on = false;
  std::vector<bool> history;
  drawer.draw = [&](DebugGui& g) {
    // The toggle keeps no state: it takes the current value and returns the new one, which the
    // caller must store for the next frame.
    on = g.Toggle(Rect(10, 10, 100, 20), on, "Sounds", DebugGui::DefaultLabelStyle());
    history.push_back(on);
  };
  Step(At(50, 20));
  Click(50, 20);
  EXPECT_TRUE(on);
  Step(At(50, 20));
  EXPECT_TRUE(on) << "stays";
  Click(50, 20);
  EXPECT_FALSE(on);
  // One entry per frame: hover, press, release (now on), hover, press, release (now off). The
  // value changes on the release, never on the press.
  EXPECT_EQ(history, (std::vector<bool>{false, false, true, true, true, false}));
}

TEST_F(Widgets, ASliderTakesTheValueUnderTheMouseAndFollowsTheDrag) {
  float value = 0.25f;
  // The value is the mouse's share of the width times the range: at x 150 it is (150 - 100) / 200
  // * 10 = 2.5, and at x 250 it is 7.5.
  drawer.draw = [&](DebugGui& g) { value = g.HorizontalSlider(Rect(100, 50, 200, 20), value, 0.0f, 10.0f); };
  Step(At(500, 500));
  EXPECT_FLOAT_EQ(value, 0.25f) << "untouched: the value as given";
  Step(At(150, 60, true));
  EXPECT_FLOAT_EQ(value, 2.5f);
  Step(At(250, 300, true));
  EXPECT_FLOAT_EQ(value, 7.5f) << "the drag follows below the slider too";
  Step(At(900, 300, true));
  EXPECT_FLOAT_EQ(value, 10.0f) << "clamped at the end";
  Step(At(900, 300, false));
  // x 100 is the left end and would give 0 if the slider still held the mouse.
  Step(At(100, 60));
  EXPECT_FLOAT_EQ(value, 10.0f) << "released: moving the mouse does nothing";
  // A slider of a reversed range, and a transparent one: still interactive.
  float reversed = 0.0f;
  drawer.draw = [&](DebugGui& g) {
    // Zero alpha hides the slider without taking it out of the input handling.
    g.SetColor(Color(1, 1, 1, 0));
    reversed = g.HorizontalSlider(Rect(100, 50, 200, 20), reversed, 10.0f, 0.0f);
  };
  Step(At(150, 60, true));
  // A quarter of the way from 10 down to 0.
  EXPECT_FLOAT_EQ(reversed, 7.5f);
  EXPECT_TRUE(gui.Vertices().empty()) << "a transparent slider draws nothing";
  Step(At(150, 60, false));
}

TEST_F(Widgets, AScrollViewClampsScrollsOnTheWheelAndClipsItsWidgets) {
  Vector2 scroll(0, 0);
  int clicks = 0;
  drawer.draw = [&](DebugGui& g) {
    // The caller owns the scroll offset: it passes the old one in and stores the clamped one
    // returned. Content 400 high in a view 100 high allows offsets from 0 to 300. Widgets inside
    // are placed in content coordinates.
    scroll = g.BeginScrollView(Rect(0, 100, 300, 100), scroll, Vector2(300, 400));
    if (g.Button(Rect(10, 150, 100, 24), "row", DebugGui::DefaultLabelStyle())) ++clicks;
    g.EndScrollView();
  };
  Click(20, 260);  // the row lies at 250 on screen, outside the view
  EXPECT_EQ(clicks, 0) << "clipped";
  // A wheel step moves the content 20 pixels, and a negative one moves towards its end: -3 gives
  // an offset of 60.
  Step(At(20, 150, false, false, -3.0f));
  EXPECT_FLOAT_EQ(scroll.y, 60.0f);
  Click(20, 195);  // 100 + 150 - 60
  EXPECT_EQ(clicks, 1);
  // 100 steps would be 2000 pixels, so the offset stops at 400 - 100 = 300.
  Step(At(20, 150, false, false, -100.0f));
  EXPECT_FLOAT_EQ(scroll.y, 300.0f) << "no further than the content";
  Step(At(20, 150, false, false, 100.0f));
  EXPECT_FLOAT_EQ(scroll.y, 0.0f);
  Step(At(500, 500, false, false, -3.0f));
  EXPECT_FLOAT_EQ(scroll.y, 0.0f) << "the wheel outside the view does not scroll it";
  drawer.draw = [&](DebugGui& g) { g.EndScrollView(); };
  // The unmatched end throws inside the drawer, and Frame lets the exception through to Step.
  EXPECT_THROW(Step(At(0, 0)), std::logic_error);
}

TEST_F(Widgets, AWindowDragsFromItsFreeAreaReportsItsRectAndCoversWhatLiesUnder) {
  Rect rect(100, 100, 200, 150);
  int under = 0, inside = 0, seenId = -1;
  drawer.draw = [&](DebugGui& g) {
    if (g.Button(Rect(150, 150, 100, 24), "under", DebugGui::DefaultLabelStyle())) ++under;
    // The window's rectangle also belongs to the caller, passed in and stored back each frame.
    // Widgets in the callback are placed relative to the content area below the title.
    rect = g.Window(15, rect, "Pick Sample", [&](int id) {
      seenId = id;
      if (g.Button(Rect(10, 10, 60, 20), "in", DebugGui::DefaultLabelStyle())) ++inside;
    });
  };
  Step(At(0, 0));
  EXPECT_EQ(seenId, 15);
  // The point lies in both the button (150 to 250 by 150 to 174) and the window drawn after it
  // (100 to 300 by 100 to 250). The window takes the click, on a part of it without widgets.
  Click(160, 160);
  EXPECT_EQ(under, 0) << "the window lies over the button";
  EXPECT_EQ(inside, 0);
  EXPECT_FLOAT_EQ(rect.x, 100.0f) << "a click without motion does not move it";
  // Hits the inner button for a title between 5 and 25 pixels high, as 135 - 100 - title must fall
  // in 10 to 30.
  Click(115, 135);  // the inner button: 100 + 10, 100 + title + 10
  EXPECT_EQ(inside, 1);
  EXPECT_FLOAT_EQ(rect.x, 100.0f) << "a widget's press does not drag the window";
  // Drag from the free area, 40 right and 30 down.
  Step(At(250, 200, true));
  Step(At(270, 215, true));
  // Motion in the release frame still counts: 20 and 15 while held, then 20 and 15 more, move the
  // window by 40 and 30.
  Step(At(290, 230, false));
  EXPECT_FLOAT_EQ(rect.x, 140.0f);
  EXPECT_FLOAT_EQ(rect.y, 130.0f);
  EXPECT_FLOAT_EQ(rect.width, 200.0f);
  // Moved away from the button, which takes clicks again.
  rect = Rect(500, 300, 200, 150);
  // A frame without a press shows the window at its new place before the next click.
  Step(At(0, 0));
  Click(160, 160);
  EXPECT_EQ(under, 1);
}

TEST_F(Widgets, AWidgetThatVanishesWhilePressedLetsGo) {
  bool showA = true;
  int clicksA = 0;
  drawer.draw = [&](DebugGui& g) {
    if (showA && g.Button(Rect(0, 0, 50, 50), "a", DebugGui::DefaultLabelStyle())) ++clicksA;
    g.Button(Rect(100, 0, 50, 50), "b", DebugGui::DefaultLabelStyle());
  };
  Step(At(10, 10, true));
  showA = false;
  // The mouse is still down but "a" is not drawn in this frame, which ends its press. When "a"
  // returns, the release over it therefore makes no click, though the press once began there.
  Step(At(10, 10, true));
  showA = true;
  Step(At(10, 10, false));
  EXPECT_EQ(clicksA, 0) << "the press ended with the widget";
  Click(10, 10);
  EXPECT_EQ(clicksA, 1);
}

TEST_F(Widgets, ColoursMultiplyAndScrollViewsClipWhatTheyDraw) {
  drawer.draw = [&](DebugGui& g) {
    g.SetBackgroundColor(Color(0.5f, 0.8f, 1.0f, 1.0f));
    g.SetColor(Color(0.5f, 0.5f, 1.0f, 1.0f));
    g.BoxColored(Rect(10, 10, 20, 20));
  };
  Step(At(0, 0));
  ASSERT_FALSE(gui.Vertices().empty());
  for (const DebugGuiVertex& v : gui.Vertices()) {
    // Colour and background colour are multiplied per channel: 0.5 * 0.5 = 0.25, 0.8 * 0.5 = 0.4
    // and 1 * 1 = 1.
    EXPECT_NEAR(v.color.r, 0.25f, 0.01f);
    EXPECT_NEAR(v.color.g, 0.4f, 0.01f);
    EXPECT_NEAR(v.color.b, 1.0f, 0.01f);
  }
  // A box and a label wider than their view are cut at the view's edges.
  drawer.draw = [&](DebugGui& g) {
    g.BeginScrollView(Rect(100, 100, 50, 50), Vector2(0, 0), Vector2(400, 400));
    // Relative to the view at (100, 100) the box runs from 80 to 380 on screen, so it has to be
    // cut on all four sides.
    g.BoxColored(Rect(-20, -20, 300, 300));
    g.LabelIn(Rect(-20, 10, 300, 20), "a long label running past the view", DebugGui::DefaultLabelStyle());
    g.EndScrollView();
  };
  Step(At(0, 0));
  ASSERT_FALSE(gui.Vertices().empty());
  for (const DebugGuiVertex& v : gui.Vertices()) {
    // Half a pixel of slack at each edge.
    EXPECT_GE(v.position.x, 100.0f - 0.5f);
    EXPECT_LE(v.position.x, 150.0f + 0.5f);
    EXPECT_GE(v.position.y, 100.0f - 0.5f);
    EXPECT_LE(v.position.y, 150.0f + 0.5f);
  }
}

TEST_F(Widgets, QueuedInputsReplaceTheDevicesOnePerFrame) {
  int clicks = 0;
  drawer.draw = [&](DebugGui& g) {
    if (g.Button(Rect(0, 0, 50, 50), "b", DebugGui::DefaultLabelStyle())) ++clicks;
  };
  gui.QueueInput(At(10, 10, true));
  gui.QueueInput(At(10, 10, false));
  EXPECT_EQ(gui.QueuedInputs(), 2u);
  // The mouse passed in here is far from the button and not pressed. The queued press and release
  // stand in for it, one in each frame, so the click needs both steps.
  Step(At(400, 400));
  Step(At(400, 400));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(gui.QueuedInputs(), 0u);
}

TEST_F(Widgets, WidgetsOutsideAFrameThrow) {
  // No Step has run in this test, so no frame has been opened.
  EXPECT_THROW(gui.Button(Rect(0, 0, 1, 1), "x", DebugGui::DefaultLabelStyle()), std::logic_error);
  EXPECT_THROW(gui.HorizontalSlider(Rect(0, 0, 1, 1), 0, 0, 1), std::logic_error);
}

}  // namespace
}  // namespace engine
