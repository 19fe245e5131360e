// The menus' own widgets: the option pickers' stepping, pointer zones and events, and the menu
// button's colours.
#include "core/LocalizationManager.h"
#include "engine/ui/RectTransform.h"
#include "menus/ButtonGroup.h"
#include "menus/FocusFrame.h"
#include "menus/IgnoreRaycast.h"
#include "menus/InputModeSwitchHandler.h"
#include "menus/LocalizeOnAwake.h"
#include "menus/MenuButton.h"
#include "menus/TweenkitGraphic.h"
#include "menus/MenuSlider.h"
#include "menus/MenuSelector.h"
#include "menus/MenuToggle.h"
#include "tests/menus/MenuFixture.h"

namespace floppet_test {
namespace {

// Exercises the menu widgets on the fixture's screen. Some tests call a widget's event handlers
// directly, which isolates its own logic; others inject keys or mouse moves and run frames, so
// that the event system delivers them. Tests that depend on positions bring the canvas layout up
// to date before they use screen coordinates. Pickers made by the helper all report to one list,
// which therefore records value changes in the order they were raised.
class Widgets : public MenuFixture {
 protected:
  static void PointerEnterOf(engine::Selectable& s) {
    engine::PointerEventData e;
    s.OnPointerEnter(e);
  }
  static void PointerExitOf(engine::Selectable& s) {
    engine::PointerEventData e;
    s.OnPointerExit(e);
  }
  // Makes a picker with a value label and options named "option 0" upwards, on a screen that is
  // switched on first. Passing 0 gives a picker with no options at all.
  template <typename T>
  T& Picker(int options) {
    screen->GetObject().SetActive(true);
    engine::Object& o = engine.CreateObject("Picker", &screen->GetObject());
    o.AddComponent<engine::Image>();
    T& p = o.AddComponent<T>();
    p.valueLabel = &Label("Value", o);
    for (int i = 0; i < options; ++i) p.options.push_back("option " + std::to_string(i));
    p.onValueChanged.Subscribe([this](int i) { raised.push_back(i); });
    return p;
  }
  std::vector<int> raised;
};

// At either end the selector keeps its index yet still raises its event, while the toggle goes
// round to the other end.
TEST_F(Widgets, TheSelectorClampsAndStillReportsTheToggleWraps) {
  MenuSelector& s = Picker<MenuSelector>(3);
  MenuToggle& t = Picker<MenuToggle>(3);
  s.SelectIndex(2);
  t.SelectIndex(2);
  EXPECT_TRUE(raised.empty()) << "SelectIndex raises nothing";
  s.NextValue();
  EXPECT_EQ(s.selectedIndex, 2);
  t.NextValue();
  EXPECT_EQ(t.selectedIndex, 0);
  EXPECT_EQ(t.valueLabel->GetText(), "option 0");
  s.SelectIndex(0);
  s.PrevValue();
  EXPECT_EQ(s.selectedIndex, 0);
  t.PrevValue();
  EXPECT_EQ(t.selectedIndex, 2);
  // In call order: the selector held at 2, the toggle wrapped to 0, the selector held at 0, the
  // toggle wrapped back to 2.
  EXPECT_EQ(raised, (std::vector<int>{2, 0, 0, 2}));
}

// With a count of zero there is no index to wrap to, so a step must end before it computes one or
// raises the event.
TEST_F(Widgets, PickersWithoutOptionsDoNothingAndOptionLabelsCount) {
  MenuToggle& t = Picker<MenuToggle>(0);
  t.NextValue();
  EXPECT_TRUE(raised.empty());
  std::vector<engine::Object*> labels;
  for (const char* n : {"A", "B", "C"}) {
    labels.push_back(&engine.CreateObject(n, &t.GetObject()));
    t.optionLabels.push_back(labels.back());
  }
  // The options list is still empty, so the count of 3 comes from the label objects alone.
  // Selecting an index then leaves only that label active.
  EXPECT_EQ(t.OptionsCount(), 3);
  t.SelectIndex(1);
  EXPECT_FALSE(labels[0]->ActiveSelf());
  EXPECT_TRUE(labels[1]->ActiveSelf());
  EXPECT_FALSE(labels[2]->ActiveSelf());
}

TEST_F(Widgets, AnIndexOutOfRangeIsLoggedAndChangesNothing) {
  CaptureLog();
  MenuSelector& s = Picker<MenuSelector>(2);
  s.SelectIndex(1);
  // One below the range, the first index past two options, and one far outside it.
  for (int bad : {-1, 2, 7}) {
    // Emptied each time, so every bad index has to log its own message.
    log.clear();
    s.SelectIndex(bad);
    EXPECT_TRUE(Logged("Option missing")) << bad;
    EXPECT_EQ(s.valueLabel->GetText(), "option 1");
  }
}

// The argument is a fraction of the picker's width, 0 at its left edge. The selector's left zone
// starts at -0.1, outside the rectangle, and the toggle's at 0; for both it ends at 0.5 inclusive.
// So -0.05 is the left arrow on a selector but the label part on a toggle.
TEST_F(Widgets, PointerZones) {
  MenuSelector& s = Picker<MenuSelector>(2);
  MenuToggle& t = Picker<MenuToggle>(2);
  struct Case {
    float r;
    MousePlace selector, toggle;
  };
  for (const Case& k : {Case{-0.2f, MousePlace::Button, MousePlace::Button}, Case{-0.1f, MousePlace::Left, MousePlace::Button},
                        Case{-0.05f, MousePlace::Left, MousePlace::Button}, Case{0, MousePlace::Left, MousePlace::Left},
                        Case{0.5f, MousePlace::Left, MousePlace::Left}, Case{0.51f, MousePlace::Right, MousePlace::Right}}) {
    EXPECT_EQ(s.PlaceAt(k.r), k.selector) << k.r;
    EXPECT_EQ(t.PlaceAt(k.r), k.toggle) << k.r;
  }
}

TEST_F(Widgets, ClicksStepByWhereThePressLanded) {
  MenuSelector& s = Picker<MenuSelector>(3);
  MenuToggle& t = Picker<MenuToggle>(3);
  // Both pickers lie on the same spot, which does no harm here because each click is handed
  // straight to one of them.
  for (MenuOptionPicker* p : {static_cast<MenuOptionPicker*>(&s), static_cast<MenuOptionPicker*>(&t)}) {
    engine::RectTransform& r = engine::RectOf(p->GetObject());
    r.SetSizeDelta({200, 50});
    r.SetAnchoredPosition({0, 0});
  }
  // The click handler turns screen positions into fractions of the rectangle, so the new sizes
  // must be laid out first.
  engine::Canvas::ForceUpdateCanvases();
  // Turns a fraction of the width into a screen position: 0.9 gives 720 and -0.05 gives 530, ten
  // pixels left of the rectangle.
  auto click = [&](MenuOptionPicker& p, float rx) {
    engine::PointerEventData e;
    // The picker's rectangle spans x 540..740 on screen (the canvas is centred on 640).
    e.pressPosition = e.position = {540 + 200 * rx, 360};
    p.OnPointerClick(e);
  };
  s.SelectIndex(1);
  click(s, 0.9f);
  EXPECT_EQ(s.selectedIndex, 2);
  click(s, 0.2f);
  EXPECT_EQ(s.selectedIndex, 1);
  click(s, -0.05f);
  EXPECT_EQ(s.selectedIndex, 0) << "just left of the rectangle still counts as the left arrow";
  t.SelectIndex(1);
  click(t, -0.05f);
  // The same -0.05 that stepped the selector back falls in the toggle's label part, which steps
  // forward, from 1 to 2.
  EXPECT_EQ(t.selectedIndex, 2) << "the label part steps the toggle forward";
  t.SetInteractable(false);
  click(t, 0.9f);
  engine::BaseEventData submit;
  t.OnSubmit(submit);
  EXPECT_EQ(t.selectedIndex, 2) << "a disabled toggle ignores clicks and submit";
  s.SetInteractable(false);
  s.OnSubmit(submit);
  // The last click left the selector at 0, so an index of 1 shows that the submit took effect.
  EXPECT_EQ(s.selectedIndex, 1) << "a disabled selector still steps on submit";
}

// Right twice and left once give 1, 2, 1. The move up adds nothing to the list, since only
// horizontal moves step.
TEST_F(Widgets, MovesStepLeftAndRight) {
  MenuSelector& s = Picker<MenuSelector>(3);
  engine::AxisEventData e;
  e.moveDir = engine::MoveDirection::Right;
  s.OnMove(e);
  s.OnMove(e);
  e.moveDir = engine::MoveDirection::Left;
  s.OnMove(e);
  e.moveDir = engine::MoveDirection::Up;
  s.OnMove(e);
  EXPECT_EQ(raised, (std::vector<int>{1, 2, 1}));
}

// A picker with a button beside it and one below, as on the host set-up screen: the arrow keys
// step it twice running (the focus stays on it), and down still leads on.
TEST_F(Widgets, ArrowKeysStepAPickerTwiceRunningAndDownLeadsOn) {
  MenuSelector& s = Picker<MenuSelector>(4);
  // Uses the rect transform if the object already has one and adds one otherwise, so it serves
  // pickers and buttons alike.
  auto place = [](engine::Object& o, engine::Vector2 at) {
    auto* r = o.GetComponent<engine::RectTransform>();
    if (!r) r = &o.AddComponent<engine::RectTransform>();
    r->SetSizeDelta({200, 60});
    r->SetAnchoredPosition(at);
  };
  place(s.GetObject(), {0, 0});
  engine::Button& left = ButtonOn("Left", screen->GetObject());
  engine::Button& right = ButtonOn("Right", screen->GetObject());
  engine::Button& below = ButtonOn("Below", screen->GetObject());
  // Neighbours on both sides give a horizontal move somewhere to go, so a focus that stays put
  // shows that the picker used the move itself.
  place(left.GetObject(), {-300, -40});
  place(right.GetObject(), {300, 40});
  place(below.GetObject(), {0, -200});
  // Key moves go to the selected object, so the picker needs the focus before the first press.
  events->SetSelectedGameObject(&s.GetObject());
  s.SelectIndex(2);
  struct Case {
    engine::KeyCode key;
    int index;
    engine::Object* focus;
  };
  // Starting from 2, two presses left reach 0 and one right returns to 1. Down then keeps the
  // index and moves the focus to the button below.
  const Case cases[] = {{engine::KeyCode::LeftArrow, 1, &s.GetObject()},
                        {engine::KeyCode::LeftArrow, 0, &s.GetObject()},
                        {engine::KeyCode::RightArrow, 1, &s.GetObject()},
                        {engine::KeyCode::DownArrow, 1, &below.GetObject()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::KeyName(c.key));
    PressKey(c.key);
    Frames(15);  // past the event system's key repeat
    EXPECT_EQ(s.selectedIndex, c.index);
    EXPECT_EQ(events->CurrentSelectedGameObject(), c.focus) << events->CurrentSelectedGameObject()->Name();
  }
}

TEST_F(Widgets, ToggleShowsItsTwoStateLook) {
  MenuToggle& t = Picker<MenuToggle>(2);
  t.onToggle = &ImageOn("On", t.GetObject());
  t.offToggle = &ImageOn("Off", t.GetObject());
  struct Case {
    int index;
    bool on, off;
  };
  // Only index 0 shows the off look; any other value, even -1, shows the on look. The field is set
  // directly so that such a value reaches Toggle.
  for (const Case& k : {Case{0, false, true}, Case{1, true, false}, Case{-1, true, false}}) {
    t.selectedIndex = k.index;
    t.Toggle();
    EXPECT_EQ(t.onToggle->GetObject().ActiveSelf(), k.on) << k.index;
    EXPECT_EQ(t.offToggle->GetObject().ActiveSelf(), k.off) << k.index;
  }
}

// The first transition in a frame fades over fadeDuration, and a further one in the same frame
// applies its colours at once. No frame may therefore run between the two SetIsOn calls below.
TEST_F(Widgets, AMenuButtonsSecondTransitionInAFrameIsInstantAndOnIsBlack) {
  screen->GetObject().SetActive(true);
  engine::Object& o = engine.CreateObject("Button", &screen->GetObject());
  auto& image = o.AddComponent<engine::Image>();
  auto& b = o.AddComponent<MenuButton>();
  b.colors.fadeDuration = 0.5f;
  b.colors.highlightedColor = {0.2f, 0.4f, 0.6f, 1};
  engine::Text& label = Label("Label", o);
  b.label = &label;
  MenuSystem::FocusOnMouseOver(false);
  // With the pointer elsewhere and the selection cleared, the button settles in its normal state.
  // Hover or focus would give it other colours to start from.
  input.InjectMouseMove({5, 5}, {0, 0});  // away from the button
  events->ClearSelection();
  Frame();
  Frame();
  ASSERT_EQ(b.CurrentSelectionState(), engine::SelectionState::Normal);
  const engine::Color before = image.CanvasRendererColor();
  b.SetIsOn(true);  // a fade: nothing changes at once
  EXPECT_EQ(image.CanvasRendererColor().a, before.a);
  b.SetIsOn(true);  // same frame: instant
  EXPECT_NEAR(image.CanvasRendererColor().r, 0, 1e-6f);
  // A chosen entry at rest has a black background at 0.9 opacity; highlighted, as checked below,
  // it is fully opaque.
  EXPECT_NEAR(image.CanvasRendererColor().a, 0.9f, 1e-6f);
  EXPECT_NEAR(image.CanvasRendererColor().b, 0, 1e-6f) << "black";
  EXPECT_EQ(label.CanvasRendererColor().r, 1.0f) << "the label of a chosen entry is white";
  // LookOf returns the colours for a state as a value, so states the button is not in can be
  // checked without running a transition.
  const MenuButton::Look look = b.LookOf(engine::SelectionState::Highlighted, false);
  EXPECT_EQ(look.background.a, 1.0f);
  b.SetIsOn(false);
  const MenuButton::Look plain = b.LookOf(engine::SelectionState::Highlighted, false);
  EXPECT_EQ(plain.background.g, 0.4f) << "the colour set's highlight";
  EXPECT_EQ(plain.text.r, 0.0f);
  const MenuButton::Look pressed = b.LookOf(engine::SelectionState::Pressed, false);
  EXPECT_EQ(pressed.background, (engine::Color{0, 0, 0, 0.75f})) << "a black press";
}

TEST_F(Widgets, AMenuButtonIsFramedWhileFocusedOrHoveredUnlessAListEntryHighlightsIt) {
  screen->GetObject().SetActive(true);
  MenuSystem::FocusOnMouseOver(false);
  input.InjectMouseMove({5, 5}, {0, 0});  // away from the buttons
  auto button = [&](const char* name, bool listEntry) -> MenuButton& {
    engine::Object& o = engine.CreateObject(name, &screen->GetObject());
    engine::RectOf(o).SetSizeDelta({200, 60});
    o.AddComponent<engine::Image>();
    auto& b = o.AddComponent<MenuButton>();
    b.listViewMode = listEntry;
    Label("Label", o);
    return b;
  };
  MenuButton& plain = button("Plain", false);
  MenuButton& entry = button("Entry", true);
  Frame();
  // The frame is created on first highlight, so a button that was never highlighted has no frame
  // child.
  EXPECT_EQ(FocusFrame::Of(plain.GetObject()), nullptr) << "made only when first shown";
  plain.Select();
  Frame();
  const FocusFrame* frame = FocusFrame::Of(plain.GetObject());
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->GetObject().ActiveInHierarchy());
  EXPECT_FALSE(frame->RaycastTarget()) << "clicks go to the button";
  const auto frameCorners = engine::RectOf(frame->GetObject()).GetWorldCorners();
  const auto buttonCorners = engine::RectOf(plain.GetObject()).GetWorldCorners();
  // Compared in world space, so the frame's own anchors and parent do not matter, only where it
  // ends up.
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(frameCorners[i].x, buttonCorners[i].x) << "the frame covers the button exactly";
    EXPECT_FLOAT_EQ(frameCorners[i].y, buttonCorners[i].y);
  }
  const engine::Color c = frame->GetColor();
  EXPECT_LT(std::max({c.r, c.g, c.b}), 0.8f) << "below bloom's threshold";
  // Selecting the other button takes the focus from the first, which covers both checks: the old
  // frame is hidden and the list entry gets none.
  entry.Select();
  Frame();
  EXPECT_FALSE(frame->GetObject().ActiveInHierarchy()) << "focus gone";
  EXPECT_EQ(FocusFrame::Of(entry.GetObject()), nullptr) << "the list entry highlights itself";
  // Hovered by the pointer counts as highlighted too; leaving and coming back reuses the frame.
  PointerEnterOf(plain);
  EXPECT_TRUE(frame->GetObject().ActiveInHierarchy());
  PointerExitOf(plain);
  EXPECT_FALSE(frame->GetObject().ActiveInHierarchy());
  PointerEnterOf(plain);
  EXPECT_EQ(FocusFrame::Of(plain.GetObject()), frame);
  // A second frame made on the repeated hover would raise the count to 3.
  EXPECT_EQ(plain.GetObject().ChildCount(), 2u) << "the label and one frame";
  // Pressed or disabled is no longer highlighted.
  plain.SetInteractable(false);
  Frame();
  // The pointer has not left the button since the last enter, so it is the disabling that hides
  // the frame.
  EXPECT_FALSE(frame->GetObject().ActiveInHierarchy());
}

// PopulateMesh is called on a local vertex helper, so the geometry is checked without drawing
// anything. A ring takes four quads, and a thickness of 0 yields no vertices at all.
TEST_F(Widgets, TheFocusFrameIsARingInsideItsRectangle) {
  struct Case {
    engine::Vector2 size;
    float thickness;
    size_t quads;
    float ring;  // the width drawn
  };
  const Case cases[] = {
      {{200, 60}, 6, 4, 6},
      {{200, 60}, 1, 4, 1},
      {{200, 60}, 0, 0, 0},
      {{10, 8}, 6, 4, 4},  // no wider than half the rectangle: a small one fills in
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size.x);
    engine::Object& o = engine.CreateObject("Framed", &screen->GetObject());
    engine::RectOf(o).SetSizeDelta(c.size);
    auto& frame = o.AddComponent<FocusFrame>();
    frame.thickness = c.thickness;
    frame.SetColor(FocusFrame::kColor);
    engine::VertexHelper vh;
    frame.PopulateMesh(vh);
    ASSERT_EQ(vh.vertices.size(), c.quads * 4);
    // With no vertices the bounds below would keep their starting values and the first quad would
    // not exist.
    if (c.quads == 0) continue;
    const engine::Rect r = engine::RectOf(o).GetRect();
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, area = 0;
    for (const engine::UiVertex& v : vh.vertices) {
      minX = std::min(minX, v.position.x);
      maxX = std::max(maxX, v.position.x);
      minY = std::min(minY, v.position.y);
      maxY = std::max(maxY, v.position.y);
      EXPECT_EQ(v.color.r, FocusFrame::kColor.r);
    }
    // Quads run lower-left, upper-left, upper-right, lower-right: together they cover the ring
    // and leave the middle, where the label is, alone.
    for (size_t q = 0; q < vh.vertices.size(); q += 4) {
      // The first and third corners are opposite ones, so their difference gives a quad's width
      // and height. Quads that overlapped at the ring's corners would count that area twice.
      const engine::Vector3 bl = vh.vertices[q].position, tr = vh.vertices[q + 2].position;
      area += (tr.x - bl.x) * (tr.y - bl.y);
    }
    // Outer rectangle minus inner one: 200 by 60 with a ring of 6 gives 12000 - 188 * 48 = 2976.
    // For 10 by 8 the ring is cut to 4, the inner height becomes 0 and the whole 80 is covered.
    EXPECT_NEAR(area, r.width * r.height - (r.width - 2 * c.ring) * (r.height - 2 * c.ring), 1e-2f);
    EXPECT_FLOAT_EQ(minX, r.x);
    EXPECT_FLOAT_EQ(maxX, r.xMax());
    EXPECT_FLOAT_EQ(minY, r.y);
    EXPECT_FLOAT_EQ(maxY, r.yMax());
    // The top band is exactly the ring's width.
    EXPECT_FLOAT_EQ(vh.vertices[1].position.y - vh.vertices[0].position.y, c.ring);
  }
}

// Links run in child order, downwards and upwards, and close into a loop. With the third child
// inactive, the second leads to the fourth and the fourth back to the first.
TEST_F(Widgets, AButtonGroupLoopsItsActiveWidgets) {
  screen->GetObject().SetActive(true);
  engine::Object& o = engine.CreateObject("Group", &screen->GetObject());
  std::vector<engine::Button*> b;
  for (const char* n : {"A", "B", "Off", "C"}) b.push_back(&ButtonOn(n, o));
  // Switched off before the group is added, because the links are built when the group activates.
  b[2]->GetObject().SetActive(false);
  auto& group = o.AddComponent<ButtonGroup>();  // activation relinks, not explicit
  EXPECT_EQ(b[0]->navigation.selectOnDown.Get(), b[1]);
  EXPECT_EQ(b[1]->navigation.selectOnDown.Get(), b[3]) << "inactive widgets are skipped";
  EXPECT_EQ(b[3]->navigation.selectOnDown.Get(), b[0]);
  EXPECT_EQ(b[0]->navigation.selectOnUp.Get(), b[3]);
  // The links are already filled in here although the mode is still automatic; rebuilding with
  // true is what makes it explicit.
  EXPECT_EQ(b[0]->navigation.mode, engine::NavigationMode::Automatic);
  group.RebuildLinks(true);
  EXPECT_EQ(b[3]->navigation.mode, engine::NavigationMode::Explicit);
  // A group of one gets no links but still turns explicit.
  engine::Object& single = engine.CreateObject("Single", &screen->GetObject());
  engine::Button& only = ButtonOn("Only", single);
  single.AddComponent<ButtonGroup>().RebuildLinks(true);
  EXPECT_EQ(only.navigation.selectOnDown.Get(), nullptr);
  EXPECT_EQ(only.navigation.mode, engine::NavigationMode::Explicit);
}

TEST_F(Widgets, PointerOnlyWidgetsFollowTheInputMode) {
  screen->GetObject().SetActive(true);
  engine::Button& hidden = ButtonOn("Hidden", screen->GetObject());
  hidden.GetObject().AddComponent<InputModeSwitchHandler>();
  engine::Button& greyed = ButtonOn("Greyed", screen->GetObject());
  auto& h = greyed.GetObject().AddComponent<InputModeSwitchHandler>();
  // With both flags off the object stays visible and the button component enabled; only its
  // interactable state follows the mode.
  h.hideObject = false;
  h.disableButton = false;
  engine::Object& plain = engine.CreateObject("Plain", &screen->GetObject());
  plain.AddComponent<InputModeSwitchHandler>().hideObject = false;
  // A frame passes between adding the handlers and the first switch, so that they have started by
  // then.
  Frame();
  menus->SwitchInputMode(true);
  EXPECT_FALSE(hidden.GetObject().ActiveSelf());
  EXPECT_TRUE(greyed.GetObject().ActiveSelf());
  EXPECT_FALSE(greyed.Interactable());
  EXPECT_TRUE(greyed.Enabled());
  EXPECT_TRUE(plain.ActiveSelf()) << "nothing to change without a button";
  menus->SwitchInputMode(false);
  EXPECT_TRUE(hidden.GetObject().ActiveSelf());
  EXPECT_TRUE(greyed.Interactable());
}

// A handler hides its object by default, as the test above shows. Without a menu system there is
// no mode to follow, so the object has to stay visible.
TEST_F(Widgets, WithoutAMenuSystemTheHandlerWarnsAndStaysPut) {
  CaptureLog();
  engine.DestroyImmediate(menus->GetObject());
  ASSERT_EQ(MenuSystem::instance, nullptr);
  engine::Object& o = engine.CreateObject("Loose");
  o.AddComponent<InputModeSwitchHandler>();
  Frame();
  EXPECT_TRUE(Logged("MenuSystem instance was null"));
  EXPECT_TRUE(o.ActiveSelf());
}

TEST_F(Widgets, ASliderPressLeftOfItsTrackOnlySelects) {
  screen->GetObject().SetActive(true);
  engine::Object& o = engine.CreateObject("Slider", &screen->GetObject());
  engine::RectTransform& r = engine::RectOf(o);
  r.SetSizeDelta({400, 40});
  engine::Object& area = engine.CreateObject("FillArea", &o);
  engine::RectTransform& areaRect = engine::RectOf(area);
  areaRect.SetAnchorMin({0, 0});
  areaRect.SetAnchorMax({1, 1});
  // Stretched anchors with no extra size make the fill area match the slider's rectangle, so
  // values are fractions of its 400 pixels.
  areaRect.SetSizeDelta({0, 0});
  engine::Object& fill = engine.CreateObject("Fill", &area);
  auto& s = o.AddComponent<MenuSlider>();
  s.SetFillRect(&engine::RectOf(fill));
  o.SetActive(false);
  o.SetActive(true);  // fetches the track
  engine::Canvas::ForceUpdateCanvases();
  ASSERT_EQ(s.hitRect.Get(), &r);
  // The track spans x 440..840 on screen.
  engine::PointerEventData e;
  // Ten pixels left of the track. The press decides for the drag that follows: a drag to 800 would
  // mean 0.9 if it counted, yet the value stays 0.
  e.position = e.pressPosition = {430, 360};
  s.OnPointerDown(e);
  EXPECT_EQ(s.Value(), 0.0f);
  e.position = {800, 360};
  s.OnDrag(e);
  EXPECT_EQ(s.Value(), 0.0f) << "a drag from the label area moves nothing";
  // A press on the track sets the value at once, (640 - 440) / 400 = 0.5, and allows the drag to
  // 740, which gives 0.75.
  e.position = e.pressPosition = {640, 360};
  s.OnPointerDown(e);
  EXPECT_NEAR(s.Value(), 0.5f, 0.01f);
  e.position = {740, 360};
  s.OnDrag(e);
  EXPECT_NEAR(s.Value(), 0.75f, 0.01f);
}

TEST_F(Widgets, IgnoreRaycastLetsClicksThrough) {
  screen->GetObject().SetActive(true);
  engine::Button& behind = ButtonOn("Behind", screen->GetObject());
  engine::RectOf(behind.GetObject()).SetSizeDelta({200, 200});
  // Created after the button under the same parent, so it lies on top of it and takes the hit
  // until it ignores raycasts.
  engine::Image& cover = ImageOn("Cover", screen->GetObject());
  engine::RectOf(cover.GetObject()).SetSizeDelta({200, 200});
  engine::Canvas::ForceUpdateCanvases();
  auto top = [&] {
    auto hits = events->RaycastAll({640, 360});
    return hits.empty() ? nullptr : hits.front().object.Get();
  };
  EXPECT_EQ(top(), &cover.GetObject());
  cover.GetObject().AddComponent<IgnoreRaycast>();
  EXPECT_EQ(top(), &behind.GetObject());
}

TEST_F(Widgets, ALocalisedLabelIsFilledWhenBuiltAndOnEveryLanguageChange) {
  engine::Object& o = engine.CreateObject("Localised");
  // Kept inactive while term, target and listener are set, so the first activation already finds
  // them in place.
  o.SetActive(false);
  engine::Text& text = o.AddComponent<engine::Text>();
  auto& l = o.AddComponent<LocalizeOnAwake>();
  l.term = "MENU/COMMON/BACK";
  l.target = &text;
  // Hides the fixture's list of the same name; this one collects the localized texts.
  std::vector<std::string> raised;
  l.onLocalize.Subscribe([&](const std::string& t) { raised.push_back(t); });
  o.SetActive(true);  // built now
  o.SetActive(false);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(text.GetText(), raised.front());
  EXPECT_EQ(raised.front(), ScriptLocalization::Get("MENU/COMMON/BACK"));
  // Emptied so that a refilled label can only come from the language event raised next.
  text.SetText("");
  LocalizationManager::OnLocalisation()();  // the language changed; the object is still inactive
  EXPECT_EQ(raised.size(), 2u);
  EXPECT_EQ(text.GetText(), raised.front());
  engine.DestroyImmediate(o);
  // The listener has to be gone with its object, otherwise this call would reach a destroyed
  // label.
  LocalizationManager::OnLocalisation()();
  EXPECT_EQ(raised.size(), 2u) << "a destroyed label no longer listens";
}

TEST_F(Widgets, AColourTweenReachesItsColourOnUnscaledTime) {
  screen->GetObject().SetActive(true);
  engine::Image& image = ImageOn("Tinted", screen->GetObject());
  image.SetColor({1, 1, 1, 1});
  image.GetObject().AddComponent<TweenkitGraphic>();
  engine.SetTimeScale(0);  // menus animate while play is paused
  // Half of the 0.2 seconds brings red from 1 to about 0.5. A tween on scaled time would not move
  // at all here.
  TweenkitGraphic::ColorTo(image.GetObject(), {0, 0, 1, 1}, 0.2f);
  Frame(0.1f);
  EXPECT_NEAR(image.GetColor().r, 0.5f, 0.05f);
  // Runs to 0.4 seconds in total, past the tween's end, so this also checks that the colour stays
  // on its target.
  Frames(3, 0.1f);
  EXPECT_NEAR(image.GetColor().r, 0.0f, 1e-5f);
  EXPECT_NEAR(image.GetColor().b, 1.0f, 1e-5f);
}

TEST_F(Widgets, AHoveredPickerShowsTheArrowUnderTheMouseEveryFrame) {
  MenuSelector& s = Picker<MenuSelector>(3);
  engine::RectTransform& r = engine::RectOf(s.GetObject());
  r.SetSizeDelta({200, 50});
  r.SetAnchoredPosition({0, 0});
  engine::Canvas::ForceUpdateCanvases();
  MenuSystem::FocusOnMouseOver(false);
  // The hover is set by a direct call; the injected moves then only supply the position that is
  // read each frame.
  PointerEnterOf(s);
  struct Step {
    float rx;  // across the picker's rectangle, which spans x 540..740 on screen
    MousePlace arrow;
  };
  // Right, left and right again, so an arrow computed only once on entering would fail at the
  // second step.
  for (const Step& k : {Step{0.9f, MousePlace::Right}, Step{0.2f, MousePlace::Left}, Step{0.7f, MousePlace::Right}}) {
    input.InjectMouseMove({540 + 200 * k.rx, 360}, {1, 0});
    Frame();
    EXPECT_EQ(s.currentArrow, k.arrow) << k.rx;
  }
  PointerExitOf(s);
  // The position of the second step, which gave the left arrow while the picker was hovered.
  input.InjectMouseMove({540 + 200 * 0.2f, 360}, {1, 0});
  Frame();
  EXPECT_EQ(s.currentArrow, MousePlace::Button) << "no longer hovered: the mouse is not followed";
}

}  // namespace
}  // namespace floppet_test
