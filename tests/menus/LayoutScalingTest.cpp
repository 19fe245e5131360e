// The layout components that adapt the menus and the HUD to the device: spacing by screen density,
// a row of buttons spread over its width, grid cells filling their rectangle, a group of labels
// kept at one font size, and a long text scrolled by the wheel; button heights and font sizes by
// device, a level board's grid cells, a label following the longest button, the menus' canvas.
#include <gtest/gtest.h>

#include "character/MobileScreen.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/AutoFontResizer.h"
#include "menus/AutoSize.h"
#include "menus/CarouselTextScale.h"
#include "menus/GridLayoutAutoSize.h"
#include "menus/MobileButtonScale.h"
#include "menus/UICanvas.h"
#include "menus/GridCellScaler.h"
#include "menus/HorizontalLayoutSpaceScale.h"
#include "menus/LayoutSpacingScale.h"
#include "menus/ScrollableTextArea.h"

using engine::Vector2;

namespace {

class LayoutScalingTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    renderer = engine::RenderSystem::CreateHeadless(1280, 720);
    engine.AddSystem(renderer.get());
    canvas = &engine.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>().SetSizeDelta({1280, 720});
  }
  void TearDown() override { engine::Screen::ClearReportedDpi(); }
  engine::Object& Panel(const char* name, Vector2 size) {
    engine::Object& o = engine.CreateObject(name, canvas);
    o.AddComponent<engine::RectTransform>().SetSizeDelta(size);
    return o;
  }
  MobileScreen& Screen(float dpi) {
    engine::Screen::SetReportedDpi(dpi);
    return engine.CreateObject("MobileScreen").AddComponent<MobileScreen>();
  }

  engine::Engine engine;
  std::unique_ptr<engine::RenderSystem> renderer;
  engine::Object* canvas = nullptr;
};

}  // namespace

TEST_F(LayoutScalingTest, SpacingHoldsAt160DpiAndShrinksOnDenserScreens) {
  MobileScreen& screen = Screen(320);
  engine::Object& row = Panel("Row", {400, 50});
  auto& group = row.AddComponent<engine::HorizontalLayoutGroup>();
  group.spacing = 20;
  auto& scale = row.AddComponent<LayoutSpacingScale>();
  EXPECT_FLOAT_EQ(scale.originalSpacing, 20.0f);
  EXPECT_FLOAT_EQ(group.spacing, 10.0f);
  // The screen changes: the rule is applied again to the authored value.
  screen.CalculateScreenProperties(1280, 720, 160);
  EXPECT_FLOAT_EQ(group.spacing, 20.0f);
  // A screen that reports no density keeps the authored spacing instead of dividing by zero.
  screen.CalculateScreenProperties(1280, 720, 0);
  EXPECT_FLOAT_EQ(group.spacing, 20.0f);
  EXPECT_FLOAT_EQ(LayoutSpacingScale::ScaledSpacing(20, 0), 20.0f);
  EXPECT_FLOAT_EQ(LayoutSpacingScale::ScaledSpacing(20, 480), 20.0f / 3.0f);
  engine.Destroy(row);
  engine.Frame();
  screen.CalculateScreenProperties(1280, 720, 320);  // no listener left behind
}

TEST_F(LayoutScalingTest, ButtonsAreSpreadOverTheirRow) {
  struct Case {
    float width;
    int buttons;
    float expect;
  } cases[] = {{136, 3, 20}, {90, 3, 0}, {1000, 3, 100}, {136, 1, 100}, {136, 0, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " wide, " + std::to_string(c.buttons) + " buttons");
    engine::Object& row = Panel("Row", {c.width, 40});
    auto& group = row.AddComponent<engine::HorizontalLayoutGroup>();
    group.spacing = 7;
    for (int i = 0; i < c.buttons; ++i) Panel("Button", {32, 32}).SetParent(&row);
    auto& scale = row.AddComponent<HorizontalLayoutSpaceScale>();
    scale.maxSpacing = 100;
    engine.Frame();
    EXPECT_FLOAT_EQ(group.spacing, c.expect);
    engine.Destroy(row);
    engine.Frame();
  }
}

TEST_F(LayoutScalingTest, GridCellsFillTheirRectangle) {
  engine::Object& grid = Panel("Grid", {400, 600});
  grid.SetActive(false);
  auto& group = grid.AddComponent<engine::GridLayoutGroup>();
  group.spacing = {10, 10};
  auto& scaler = grid.AddComponent<GridCellScaler>();
  Panel("Cell", {10, 10}).SetParent(&grid);
  grid.SetActive(true);
  EXPECT_EQ(group.cellSize, Vector2(190, 140)) << "on activation";
  engine.Frame();
  EXPECT_EQ(group.cellSize, Vector2(600, 600)) << "square cells at the first frame";
  EXPECT_EQ(scaler.cellCount, 2);
  grid.GetComponent<engine::RectTransform>()->SetSizeDelta({200, 600});
  engine.Frame();
  EXPECT_EQ(group.cellSize, Vector2(90, 140)) << "after a change of size";
}

TEST_F(LayoutScalingTest, AGroupOfLabelsTakesTheSmallestBestFitSize) {
  engine::Object& holder = Panel("Labels", {600, 200});
  auto& resizer = holder.AddComponent<AutoFontResizer>();
  engine::Text* labels[3];
  int maxSizes[3] = {30, 24, 28};
  for (int i = 0; i < 3; ++i) {
    engine::Object& o = Panel("Label", {500, 100});
    o.SetParent(&holder);
    labels[i] = &o.AddComponent<engine::Text>();
    labels[i]->SetText("Go");
    labels[i]->SetResizeTextForBestFit(true);
    labels[i]->SetResizeTextMinSize(8);
    labels[i]->SetResizeTextMaxSize(maxSizes[i]);
    resizer.textList.push_back(labels[i]);
  }
  // A hidden label with a smaller size neither leads nor follows.
  engine::Object& hidden = Panel("Hidden", {500, 100});
  hidden.SetParent(&holder);
  auto& hiddenLabel = hidden.AddComponent<engine::Text>();
  hiddenLabel.SetText("Go");
  hiddenLabel.SetResizeTextForBestFit(true);
  hiddenLabel.SetResizeTextMaxSize(12);
  hidden.SetActive(false);
  resizer.textList.push_back(&hiddenLabel);
  ASSERT_EQ(labels[0]->CachedFontSize(), 30) << "best fit reaches the largest size in a roomy box";
  engine.Frame();
  EXPECT_EQ(resizer.LeadingText(), labels[1]);
  for (engine::Text* t : {labels[0], labels[2]}) {
    EXPECT_FALSE(t->ResizeTextForBestFit());
    EXPECT_EQ(t->CachedFontSize(), 24);
  }

  // A change of language: the labels fit themselves again and the group follows the new smallest.
  labels[0]->SetResizeTextMaxSize(18);
  AutoFontResizer::ResetAll();
  engine.Frame();
  EXPECT_EQ(resizer.LeadingText(), nullptr);
  EXPECT_TRUE(labels[2]->ResizeTextForBestFit());
  engine.Frame();
  EXPECT_EQ(resizer.LeadingText(), labels[0]);
  EXPECT_EQ(labels[1]->CachedFontSize(), 18);
  EXPECT_EQ(labels[2]->CachedFontSize(), 18);
}

TEST_F(LayoutScalingTest, TheWheelScrollsALongTextWithAnEasedTween) {
  engine::Object& o = Panel("Text", {400, 100});
  auto& text = o.AddComponent<engine::Text>();
  std::string lines;
  for (int i = 0; i < 40; ++i) lines += "Line " + std::to_string(i) + "\n";
  text.SetText(lines);
  text.SetFontSize(20);
  auto& area = o.AddComponent<ScrollableTextArea>();
  ASSERT_EQ(area.textArea.Get(), &text);
  area.Step(0, 0.01f);
  float range = area.totalHeight - area.viewPortHeight;
  ASSERT_GT(range, 300.0f);

  area.Step(100, 0.0f);  // toward the top, already there
  EXPECT_EQ(area.tweenTo, 0.0f);
  area.Step(-300, 0.0f);  // three steps down
  EXPECT_EQ(area.tweenTo, 300.0f);
  area.Step(0, 0.3f);
  EXPECT_FLOAT_EQ(area.scrollPos, 300.0f);
  EXPECT_FLOAT_EQ(o.GetTransform().LocalPosition().y - area.startPos.y, 300.0f);

  area.Step(100, 0.15f);  // one step up, half the tween time
  EXPECT_EQ(area.tweenTo, 200.0f);
  EXPECT_FLOAT_EQ(area.scrollPos, 300.0f - 100.0f * 0.75f) << "ease-out quad at half time";
  area.Step(0, 0.15f);
  EXPECT_FLOAT_EQ(area.scrollPos, 200.0f);

  area.Step(-100000, 0.3f);
  EXPECT_FLOAT_EQ(area.scrollPos, range) << "not past the bottom";
}

TEST_F(LayoutScalingTest, ButtonsAndLabelsTakeTheirDevicesSizes) {
  // 1280 x 720 at 440 dpi is a 3.3-inch phone; at 100 dpi a 14.7-inch tablet.
  struct Case {
    float dpi;
    bool setWidth;
    float minHeight, minWidth;
    int fontSize;
  } cases[] = {{440, false, 60, -1, 20}, {440, true, 60, 300, 20}, {100, false, 90, -1, 32}, {100, true, 90, 400, 32}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dpi) + (c.setWidth ? " dpi, with width" : " dpi"));
    MobileScreen& screen = Screen(c.dpi);
    engine::Object& button = Panel("Button", {200, 50});
    auto& element = button.AddComponent<engine::LayoutElement>();
    auto& scale = button.AddComponent<MobileButtonScale>();
    scale.mobileHeight = 60;
    scale.tabletHeight = 90;
    scale.mobileWidth = 300;
    scale.tabletWidth = 400;
    scale.doSetWidth = c.setWidth;
    auto& label = button.AddComponent<engine::Text>();
    label.SetFontSize(11);
    auto& text = button.AddComponent<CarouselTextScale>();
    text.mobileFontSize = 20;
    text.tabletFontSize = 32;
    engine.Frame();
    EXPECT_FLOAT_EQ(element.minHeight, c.minHeight);
    EXPECT_FLOAT_EQ(element.minWidth, c.minWidth);
    EXPECT_EQ(label.FontSize(), c.fontSize);

    // The device changes: the phone turns out a tablet and the other way round.
    const bool wasTablet = c.dpi < 160;
    screen.CalculateScreenProperties(1280, 720, wasTablet ? 440 : 100);
    EXPECT_FLOAT_EQ(element.minHeight, wasTablet ? 60 : 90);
    EXPECT_EQ(label.FontSize(), wasTablet ? 20 : 32);
    engine.Destroy(button);
    engine.Destroy(screen.GetObject());
    engine.Frame();
  }
}

TEST_F(LayoutScalingTest, ALevelBoardKeepsFourteenColumnsAndFiveRows) {
  engine::Object& board = Panel("Board", {700, 500});
  auto& grid = board.AddComponent<engine::GridLayoutGroup>();
  auto& size = Panel("Sizer", {10, 10}).AddComponent<GridLayoutAutoSize>();
  size.gridContainer = &board;
  engine.Frame();
  EXPECT_EQ(grid.cellSize, Vector2(52, 100));
  EXPECT_EQ(size.oldSize, Vector2(52, 100));
  board.GetComponent<engine::RectTransform>()->SetSizeDelta({1400, 250});
  engine.Frame();
  EXPECT_EQ(grid.cellSize, Vector2(102, 50)) << "every frame";
}

TEST_F(LayoutScalingTest, ALabelFollowsTheLongestButtonOrElseItsBackup) {
  auto labelIn = [&](const char* name, int maxSize) -> engine::Text& {
    auto& t = Panel(name, {400, 100}).AddComponent<engine::Text>();
    t.SetText("Go");
    t.SetResizeTextForBestFit(true);
    t.SetResizeTextMinSize(8);
    t.SetResizeTextMaxSize(maxSize);
    return t;
  };
  engine::Text& longest = labelIn("Longest", 18);
  engine::Text& own = labelIn("Own", 40);
  auto& size = own.GetObject().AddComponent<AutoSize>();
  size.longestButton = &longest;
  size.backupButton = &own;  // the label is its own backup
  size.ownText = &own;
  engine.Frame();
  EXPECT_EQ(own.CachedFontSize(), 18) << "the longest button's size";
  EXPECT_FALSE(own.ResizeTextForBestFit());

  longest.GetObject().SetActive(false);
  engine.Frame();
  EXPECT_TRUE(own.ResizeTextForBestFit()) << "fits itself again";
  EXPECT_EQ(own.CachedFontSize(), 40);

  // A separate backup: the label takes the size the backup fits itself to.
  engine::Text& backup = labelIn("Backup", 26);
  backup.SetResizeTextForBestFit(false);
  size.backupButton = &backup;
  engine.Frame();
  EXPECT_TRUE(backup.ResizeTextForBestFit());
  EXPECT_EQ(own.FontSize(), 26);
}

TEST_F(LayoutScalingTest, TheMenusCanvasTurnsScreenPointsIntoItsOwnPoints) {
  EXPECT_EQ(UICanvas::Instance(), nullptr);
  auto& ui = canvas->AddComponent<UICanvas>();
  engine.Frame();
  ASSERT_EQ(UICanvas::Instance(), &ui);
  EXPECT_EQ(UICanvas::Rect(), canvas->GetComponent<engine::RectTransform>());
  EXPECT_EQ(UICanvas::CanvasCamera(), nullptr) << "an overlay is seen through no camera";
  // Screen pixels are the overlay's units: a point 100 right and 50 up is as far in the canvas.
  Vector2 a = UICanvas::ScreenPointToLocal({640, 360});
  Vector2 b = UICanvas::ScreenPointToLocal({740, 410});
  EXPECT_NEAR(b.x - a.x, 100.0f, 1e-3f);
  EXPECT_NEAR(b.y - a.y, 50.0f, 1e-3f);
  // Within a panel 300 right of the canvas's middle, the same point lies 300 further left.
  engine::Object& panel = Panel("Panel", {200, 200});
  panel.GetComponent<engine::RectTransform>()->SetAnchoredPosition({300, 0});
  engine.Frame();
  Vector2 inPanel = UICanvas::ScreenPointToLocal(*panel.GetComponent<engine::RectTransform>(), {740, 410});
  EXPECT_NEAR(inPanel.x, b.x - 300.0f, 1e-3f);
  EXPECT_NEAR(inPanel.y, b.y, 1e-3f);
  engine.Destroy(*canvas);
  engine.Frame();
  EXPECT_EQ(UICanvas::Instance(), nullptr);

  // A canvas in front of a camera is seen through that camera.
  auto& camera = engine.CreateObject("Camera").AddComponent<engine::Camera>();
  engine::Object& framed = engine.CreateObject("Framed");
  auto& framedCanvas = framed.AddComponent<engine::Canvas>();
  framedCanvas.SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
  framedCanvas.SetWorldCamera(&camera);
  framed.AddComponent<engine::RectTransform>();
  auto& framedUi = framed.AddComponent<UICanvas>();
  EXPECT_EQ(UICanvas::CanvasCamera(), &camera);
  // The last one activated stays the instance when an earlier one goes.
  engine::Object& older = engine.CreateObject("Older");
  older.AddComponent<engine::Canvas>();
  older.AddComponent<UICanvas>();
  framed.SetActive(false);
  framed.SetActive(true);
  EXPECT_EQ(UICanvas::Instance(), &framedUi);
  engine.Destroy(older);
  engine.Frame();
  EXPECT_EQ(UICanvas::Instance(), &framedUi);
}
