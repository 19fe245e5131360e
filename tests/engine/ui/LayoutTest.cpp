// Rectangles, canvases and layout groups, headless.
#include <gtest/gtest.h>

#include "tests/support/ExpectNear.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/Font.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestKit.h"

namespace engine::uitest {
namespace {

// Fixes the argument type to Vector3, so callers can pass braced lists such as {0, 0, 0}, and
// supplies a default tolerance of 0.01 for positions that carry float rounding.
void ExpectNear(const engine::Vector3& a, const engine::Vector3& b, float tol = 0.01f) {
  floppet_test::ExpectNear(a, b, tol);
}

// gtest constructs a new fixture object for each test, so no test may count on members as an
// earlier one left them.
class Layout : public UiScene {};

TEST_F(Layout, OverlayCanvasCoversTheScreen) {
  RectTransform& r = RectOf(canvas->GetObject());
  EXPECT_EQ(r.Size(), (Vector2{1280, 720}));
  // Corners run clockwise from the lower left: 0 lower left, 1 upper left, 2 upper right, 3 lower
  // right. The tests below index them by this order. On the overlay canvas a world unit is a
  // pixel, with the origin at the screen's lower left.
  auto c = r.GetWorldCorners();
  ExpectNear(c[0], {0, 0, 0});
  ExpectNear(c[2], {1280, 720, 0});
}

TEST_F(Layout, AnchorsPivotsAndOffsetsPlaceTheRectangle) {
  struct Case {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, pos, size;
    Rect expect;  // in the parent's space
  };
  // The parent is 400 x 200 centred on the canvas; its space runs -200..200 by -100..100.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, Rect(-50, -25, 100, 50)},
      {"moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -10}, {100, 50}, Rect(-20, -35, 100, 50)},
      {"pivot lower left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}, Rect(0, 0, 100, 50)},
      {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {60, 40}, Rect(130, 50, 60, 40)},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, Rect(-190, -80, 380, 160)},
      {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 30}, Rect(-200, 65, 400, 30)},
  };
  RectTransform& parent = Box("Parent", {0, 0}, {400, 200});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new child for each case, so no anchors or offsets carry over from the case before.
    RectTransform& r = Box("Child", {0, 0}, {1, 1}, &parent.GetObject());
    // Size delta is added to the span between the anchors, and the position moves the pivot from
    // its anchor point. "top right corner": the anchor is at (200, 100), the pivot lands at (190,
    // 90), and as the pivot is the upper right corner, 60 x 40 reaches back to (130, 50).
    // "stretched with margins": 400 - 20 by 200 - 40 gives 380 x 160.
    r.SetAnchors(c.anchorMin, c.anchorMax);
    r.SetPivot(c.pivot);
    r.SetSizeDelta(c.size);
    r.SetAnchoredPosition(c.pos);
    auto w = r.GetWorldCorners();
    // World corners are measured from the screen's corner, so they are taken back into the
    // parent's space, where the expected rectangles are written.
    Vector3 lo = parent.GetTransform().InverseTransformPoint(w[0]);
    Vector3 hi = parent.GetTransform().InverseTransformPoint(w[2]);
    ExpectNear(lo, {c.expect.xMin(), c.expect.yMin(), 0});
    ExpectNear(hi, {c.expect.xMax(), c.expect.yMax(), 0});
  }
}

TEST_F(Layout, OffsetsAndParentEdgesAgreeWithTheRectangle) {
  RectTransform& parent = Box("Parent", {0, 0}, {400, 200});
  RectTransform& r = Box("Child", {0, 0}, {10, 10}, &parent.GetObject());
  r.Stretch();
  // Offsets run from the anchors to the rectangle's own corners, so a positive minimum and a
  // negative maximum both shrink it: 400 - 10 - 30 = 360 wide, 200 - 20 - 40 = 140 high.
  r.SetOffsetMin({10, 20});
  r.SetOffsetMax({-30, -40});
  EXPECT_EQ(r.Size(), (Vector2{360, 140}));
  // Each call settles one axis and must leave the other alone: Left fixes x and width, Top fixes y
  // and height. The final size of 50 x 20 holds only if the second call keeps the first one's
  // result.
  r.SetInsetAndSizeFromParentEdge(RectEdge::Left, 15, 50);
  r.SetInsetAndSizeFromParentEdge(RectEdge::Top, 5, 20);
  auto w = r.GetWorldCorners();
  Vector3 ul = parent.GetTransform().InverseTransformPoint(w[1]);
  ExpectNear(ul, {-200 + 15, 100 - 5, 0});
  EXPECT_EQ(r.Size(), (Vector2{50, 20}));
}

TEST_F(Layout, ChildrenFollowAParentResizeAndHearOfIt) {
  RectTransform& parent = Box("Parent", {0, 0}, {400, 200});
  RectTransform& child = Box("Child", {0, 0}, {0, 0}, &parent.GetObject());
  child.Stretch();
  int heard = 0;
  // Subscribed after Stretch, so the child's own change of size during set-up is not counted.
  child.sizeChanged.Subscribe([&](RectTransform&) { ++heard; });
  parent.SetSizeDelta({500, 200});
  EXPECT_EQ(child.Size(), (Vector2{500, 200}));
  // Told exactly once, and within the setter: no canvas update runs before this check.
  EXPECT_EQ(heard, 1);
  parent.SetAnchoredPosition({10, 10});  // a move is not a resize
  EXPECT_EQ(heard, 1);
}

TEST_F(Layout, RotatedPanelMapsScreenPointsBackToItsPlane) {
  RectTransform& panel = Box("Panel", {0, 0}, {400, 300});
  panel.GetTransform().SetLocalEulerAngles({0, 30, 0});
  auto w = panel.GetWorldCorners();
  // Swung about the vertical axis: narrower on screen, one side nearer than the other.
  float halfWidth = 200 * std::cos(30 * Mathf::Deg2Rad);
  // Turning by 30 degrees leaves 200 * cos 30 = 173.2 of each half on screen, while the panel
  // keeps its local width of 400.
  EXPECT_NEAR(w[2].x - w[1].x, 2 * halfWidth, 0.01f);
  EXPECT_NEAR(w[0].z, -w[3].z, 0.01f);
  EXPECT_NE(w[0].z, 0.0f);
  Vector2 local;
  // Screen x is 86.6 from the centre; dividing by cos 30 gives 100 on the panel's plane. Height is
  // not foreshortened by a turn about the vertical axis, so 40 stays 40.
  ASSERT_TRUE(RectTransform::ScreenPointToLocalPoint(panel, Screen({halfWidth * 0.5f, 40}), nullptr, local));
  EXPECT_NEAR(local.x, 100, 0.05f);
  EXPECT_NEAR(local.y, 40, 0.05f);
  // One pixel either side of the turned edge at 173.2. A test against the unturned rectangle,
  // which reaches 200, would wrongly accept the second point.
  EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(panel, Screen({halfWidth - 1, 0}), nullptr));
  EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(panel, Screen({halfWidth + 1, 0}), nullptr));
}

TEST_F(Layout, ScalerMapsTheReferenceResolution) {
  auto& scaler = canvas->GetObject().AddComponent<CanvasScaler>();
  scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {640, 480};
  // 1280 x 720 against 640 x 480: twice the width, one and a half times the height.
  struct Case {
    ScreenMatchMode mode;
    float match;
    float expect;
  } cases[] = {{ScreenMatchMode::MatchWidthOrHeight, 0, 2.0f},
               {ScreenMatchMode::MatchWidthOrHeight, 1, 1.5f},
               {ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(3.0f)},
               {ScreenMatchMode::Expand, 0, 1.5f},
               {ScreenMatchMode::Shrink, 0, 2.0f}};
  for (auto c : cases) {
    // The match blends the two ratios geometrically: at 0.5 the factor is sqrt(2 * 1.5) = 1.732,
    // where a plain average would give 1.75. Expand takes the smaller ratio, Shrink the larger.
    scaler.screenMatchMode = c.mode;
    scaler.matchWidthOrHeight = c.match;
    // The scaler's settings are plain fields, so the new factor is read only after an update has
    // applied them.
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(canvas->ScaleFactor(), c.expect, 1e-4f);
    // The canvas is measured in scaled units: a factor of 1.5 leaves 720 / 1.5 = 480 of height, a
    // factor of 2 leaves 360.
    EXPECT_NEAR(RectOf(canvas->GetObject()).Size().y, 720 / c.expect, 1e-2f);
  }
  scaler.uiScaleMode = ScaleMode::ConstantPixelSize;
  scaler.scaleFactor = 1.25f;
  Canvas::ForceUpdateCanvases();
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.25f);
}

TEST_F(Layout, CanvasGroupAlphaMultipliesChildren) {
  RectTransform& panel = Box("Panel", {0, 0}, {100, 100});
  panel.GetObject().AddComponent<CanvasGroup>().alpha = 0.5f;
  RectTransform& inner = Box("Inner", {0, 0}, {50, 50}, &panel.GetObject());
  inner.GetObject().AddComponent<CanvasGroup>().alpha = 0.5f;
  Image& img = inner.GetObject().AddComponent<Image>();
  img.SetColor({1, 1, 1, 0.8f});
  Canvas::ForceUpdateCanvases();
  const auto& colors = canvas->BatchMesh()->Colors();
  // Only the image draws; the two groups add no vertices of their own, so the batch is a single
  // quad.
  ASSERT_EQ(colors.size(), 4u);
  // Both groups count, the one on the image's own object included: 0.8 * 0.5 * 0.5 = 0.2.
  EXPECT_NEAR(colors[0].a, 0.8f * 0.25f, 1e-5f);
}

TEST_F(Layout, GraphicsDrawInSiblingOrder) {
  Image& a = ImageBox("A", {0, 0}, {10, 10});
  Image& b = ImageBox("B", {0, 0}, {10, 10});
  Canvas::ForceUpdateCanvases();
  // Drawn lists graphics back to front. The boxes cover the same area, so this order decides which
  // one is seen.
  ASSERT_EQ(canvas->Drawn().size(), 2u);
  EXPECT_EQ(canvas->Drawn()[0].graphic.Get(), &a);
  b.GetObject().SetSiblingIndex(0);
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(canvas->Drawn()[0].graphic.Get(), &b);
}

TEST_F(Layout, RectMaskClipsDrawingAndRaycasts) {
  RectTransform& mask = Box("Viewport", {-25, 0}, {50, 100});
  mask.GetObject().AddComponent<RectMask2D>();
  // The mask spans x -50..0 on the canvas. The picture sits 25 right of the mask's centre, so it
  // spans -50..50 and exactly its left half shows.
  Image& img = ImageBox("Picture", {25, 0}, {100, 100}, &mask.GetObject());
  Canvas::ForceUpdateCanvases();
  const auto& verts = canvas->BatchMesh()->Vertices();
  const auto& uvs = canvas->BatchMesh()->UV();
  ASSERT_EQ(verts.size(), 4u);
  float maxX = -1e9f, maxU = -1e9f;
  for (size_t i = 0; i < 4; ++i) {
    maxX = std::max(maxX, verts[i].x);
    maxU = std::max(maxU, uvs[i].x);
  }
  EXPECT_NEAR(maxX, 0, 0.01f);     // cut at the mask's right edge
  EXPECT_NEAR(maxU, 0.5f, 1e-4f);  // and the texture with it
  // At -10 the picture is hit, and the mask, having no graphic, adds no hit. At 30 the point is
  // still inside the picture but outside the mask, so nothing may answer.
  EXPECT_EQ(events->RaycastAll(Screen({-10, 0})).size(), 1u);
  EXPECT_TRUE(events->RaycastAll(Screen({30, 0})).empty());
  // Wholly outside: nothing drawn.
  img.GetRectTransform().SetAnchoredPosition({200, 0});
  // The picture now spans 125..225, well past the mask's right edge at 0.
  Canvas::ForceUpdateCanvases();
  EXPECT_TRUE(canvas->BatchMesh()->Vertices().empty());
}

TEST_F(Layout, ImageFillsAndRawImageTextures) {
  Image& img = ImageBox("Bar", {0, 0}, {200, 20});
  img.SetType(ImageType::Filled);
  struct Case {
    FillMethod method;
    bool fromEnd;
    float amount;
    Rect expect;
  } cases[] = {
      {FillMethod::Horizontal, false, 0.25f, Rect(-100, -10, 50, 20)},
      {FillMethod::Horizontal, true, 0.25f, Rect(50, -10, 50, 20)},
      {FillMethod::Vertical, false, 0.5f, Rect(-100, -10, 200, 10)},
  };
  for (const Case& c : cases) {
    img.SetFillMethod(c.method);
    img.SetFillOrigin(c.fromEnd);
    img.SetFillAmount(c.amount);
    VertexHelper vh;
    // The mesh is built directly, without a canvas update, so positions are in the image's own
    // space, centred on its pivot.
    img.PopulateMesh(vh);
    ASSERT_EQ(vh.vertices.size(), 4u);
    EXPECT_EQ(vh.vertices[0].position, (Vector3{c.expect.xMin(), c.expect.yMin(), 0}));
    EXPECT_EQ(vh.vertices[2].position, (Vector3{c.expect.xMax(), c.expect.yMax(), 0}));
    // The texture is cropped along with the quad, not squeezed into it: a width of 50 out of 200
    // covers a quarter of u, while the vertical fill keeps all of it.
    EXPECT_NEAR(vh.vertices[2].uv.x - vh.vertices[0].uv.x, c.expect.width / 200, 1e-5f);
  }
  img.SetFillAmount(0);
  VertexHelper none;
  img.PopulateMesh(none);
  // A zero fill yields no vertices at all, not a quad of no width.
  EXPECT_TRUE(none.vertices.empty());
  img.SetFillMethod(FillMethod::Radial360);
  img.SetFillAmount(0.5f);
  VertexHelper half;
  img.PopulateMesh(half);
  for (const UiVertex& v : half.vertices) EXPECT_GE(v.position.x, -1e-3f);  // clockwise from the top: the right half

  // A raw image draws whatever texture it holds, render textures included, with its UV rectangle.
  RawImage& raw = Box("Preview", {0, 0}, {64, 64}).GetObject().AddComponent<RawImage>();
  auto rt = RenderTexture::Make(64, 64);
  raw.SetTexture(rt);
  raw.SetUvRect(Rect(0.5f, 0, 0.5f, 1));
  // With the bar off, the raw image is the only graphic left, so batch material 0 below is
  // certainly its own.
  img.SetEnabled(false);
  Canvas::ForceUpdateCanvases();
  ASSERT_EQ(canvas->BatchMaterials().size(), 1u);
  EXPECT_EQ(canvas->BatchMaterials()[0]->MainTexture(), rt);
  EXPECT_NEAR(canvas->BatchMesh()->UV()[0].x, 0.5f, 1e-6f);
  // A material of the graphic's own, with its named properties, is what the batch draws with.
  auto custom = Material::Make("Unlit/Transparent", "Glow");
  custom->SetFloat("_Glow", 2.5f);
  raw.SetMaterial(custom);
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(canvas->BatchMaterials()[0]->GetFloat("_Glow"), 2.5f);
  // The custom material keeps its properties but still receives the graphic's texture.
  EXPECT_EQ(canvas->BatchMaterials()[0]->MainTexture(), rt);
  rt->Destroy();
  Canvas::ForceUpdateCanvases();
  // The test still holds its pointer to the destroyed texture, so the batch must notice the
  // destruction itself and drop the texture.
  EXPECT_EQ(canvas->BatchMaterials()[0]->MainTexture(), nullptr);
}

TEST_F(Layout, HorizontalGroupSizesChildrenFromTheirPreferences) {
  RectTransform& row = Box("Row", {0, 0}, {400, 100});
  auto& g = row.GetObject().AddComponent<HorizontalLayoutGroup>();
  g.padding = {10, 10, 5, 5};
  g.spacing = 10;
  // Widths come from the preferences alone, as width expansion is off. The items state no
  // preferred height, so their 90 comes from expansion: 100 less 5 of padding above and below.
  g.childControlWidth = g.childControlHeight = true;
  g.childForceExpandWidth = false;
  g.childForceExpandHeight = true;
  float prefs[] = {50, 100, 150};
  std::vector<RectTransform*> kids;
  for (float p : prefs) {
    RectTransform& k = Box("Item", {0, 0}, {1, 1}, &row.GetObject());
    k.GetObject().AddComponent<LayoutElement>().preferredWidth = p;
    kids.push_back(&k);
  }
  Canvas::ForceUpdateCanvases();
  float x = -200 + 10;
  for (size_t i = 0; i < kids.size(); ++i) {
    auto w = kids[i]->GetWorldCorners();
    Vector3 lo = row.GetTransform().InverseTransformPoint(w[0]);
    EXPECT_NEAR(lo.x, x, 0.01f) << i;
    EXPECT_NEAR(lo.y, -50 + 5, 0.01f) << i;
    EXPECT_EQ(kids[i]->Size(), (Vector2{prefs[i], 90}));
    x += prefs[i] + 10;
  }
  // Padding, the three widths and two gaps: 340.
  EXPECT_FLOAT_EQ(g.PreferredWidth(), 10 + 50 + 100 + 150 + 20 + 10);
  // A flexible child takes the space left over.
  kids[1]->GetObject().GetComponent<LayoutElement>()->flexibleWidth = 1;
  Canvas::ForceUpdateCanvases();
  // Inside the padding are 380, of which 300 are preferred widths and 20 gaps. The 60 left over
  // all go to the one flexible child, making it 160.
  EXPECT_NEAR(kids[1]->Size().x, 100 + (380 - 320), 0.01f);
  // Too narrow for the preferred widths: each child gives up the same share of the way from
  // its preferred width down to its minimum.
  for (RectTransform* k : kids) k->GetObject().GetComponent<LayoutElement>()->minWidth = 20;
  row.SetSizeDelta({220, 100});  // 200 inside the padding, 180 for the children: halfway
  Canvas::ForceUpdateCanvases();
  // Minimums total 60 and preferences 300, so 180 lies (180 - 60) / 240 = half of the way up: 20 +
  // 30 / 2 = 35, 20 + 80 / 2 = 60, 20 + 130 / 2 = 85.
  EXPECT_NEAR(kids[0]->Size().x, 35, 0.01f);
  EXPECT_NEAR(kids[1]->Size().x, 60, 0.01f);
  EXPECT_NEAR(kids[2]->Size().x, 85, 0.01f);
}

TEST_F(Layout, VerticalGroupAlignsChildrenItDoesNotSize) {
  RectTransform& col = Box("Column", {0, 0}, {200, 300});
  auto& g = col.GetObject().AddComponent<VerticalLayoutGroup>();
  g.childAlignment = TextAnchor::MiddleCenter;
  g.childForceExpandHeight = false;
  g.childForceExpandWidth = false;
  g.spacing = 20;
  RectTransform& a = Box("A", {0, 0}, {100, 40}, &col.GetObject());
  RectTransform& b = Box("B", {0, 0}, {60, 40}, &col.GetObject());
  Canvas::ForceUpdateCanvases();
  // 100 tall in all, centred in 300: the first starts 100 below the top.
  Vector3 aTop = col.GetTransform().InverseTransformPoint(a.GetWorldCorners()[1]);
  Vector3 bTop = col.GetTransform().InverseTransformPoint(b.GetWorldCorners()[1]);
  EXPECT_NEAR(aTop.y, 150 - 100, 0.01f);
  // The second starts one child and one gap lower, 40 + 20. Each is centred across by its own
  // width, hence -50 and -30 below.
  EXPECT_NEAR(bTop.y, 150 - 160, 0.01f);
  EXPECT_NEAR(aTop.x, -50, 0.01f);
  EXPECT_NEAR(bTop.x, -30, 0.01f);
  EXPECT_EQ(b.Size(), (Vector2{60, 40}));
}

TEST_F(Layout, GridFillsRowsFromTheUpperLeft) {
  RectTransform& grid = Box("Grid", {0, 0}, {300, 300});
  auto& g = grid.GetObject().AddComponent<GridLayoutGroup>();
  g.cellSize = {50, 40};
  g.spacing = {10, 5};
  g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g.constraintCount = 2;
  std::vector<RectTransform*> kids;
  for (int i = 0; i < 5; ++i) kids.push_back(&Box("Cell", {0, 0}, {1, 1}, &grid.GetObject()));
  Canvas::ForceUpdateCanvases();
  for (int i = 0; i < 5; ++i) {
    Vector3 ul = grid.GetTransform().InverseTransformPoint(kids[static_cast<size_t>(i)]->GetWorldCorners()[1]);
    // A step is a cell plus its gap, 60 across and 45 down. Cell 3 falls in column 1 of row 1, at
    // (-90, 105).
    EXPECT_NEAR(ul.x, -150 + (i % 2) * 60, 0.01f) << i;
    EXPECT_NEAR(ul.y, 150 - (i / 2) * 45, 0.01f) << i;
    EXPECT_EQ(kids[static_cast<size_t>(i)]->Size(), (Vector2{50, 40}));
  }
  // Five cells in two columns need three rows, the last half empty, with two gaps between them:
  // 130.
  EXPECT_FLOAT_EQ(g.PreferredHeight(), 3 * 40 + 2 * 5);
}

TEST_F(Layout, SizeFitterGrowsALabelWithItsText) {
  RectTransform& r = Box("Label", {0, 0}, {10, 10});
  Text& t = r.GetObject().AddComponent<Text>();
  t.SetFontSize(20);
  // Without wrapping, the preferred width is that of the whole line, whatever the box's present
  // width of 10.
  t.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  auto& fit = r.GetObject().AddComponent<ContentSizeFitter>();
  fit.horizontalFit = fit.verticalFit = FitMode::PreferredSize;
  t.SetText("Play");
  Canvas::ForceUpdateCanvases();
  Vector2 small = r.Size();
  t.SetText("Play together");
  Canvas::ForceUpdateCanvases();
  Vector2 big = r.Size();
  EXPECT_GT(small.x, 20);
  EXPECT_GT(big.x, small.x * 2);
  EXPECT_NEAR(big.y, small.y, 0.01f);
  EXPECT_GE(small.y, 20);
  // The text laid out in the fitted box is neither cut nor wrapped.
  EXPECT_FALSE(t.Layout().truncated);
  EXPECT_EQ(t.Layout().lines.size(), 1u);
}

TEST_F(Layout, ScaledCanvasDrawsGlyphsAtScreenResolution) {
  Text& t = Box("Label", {0, 0}, {200, 40}).GetObject().AddComponent<Text>();
  t.SetText("H");
  t.SetFontSize(20);
  auto glyphHeightInAtlas = [&] {
    Canvas::ForceUpdateCanvases();
    const auto& uv = canvas->BatchMesh()->UV();
    const auto& v = canvas->BatchMesh()->Vertices();
    // EXPECT and not ASSERT: a gtest ASSERT returns without a value, which a lambda returning a
    // number cannot do.
    EXPECT_EQ(uv.size(), 4u);
    // Atlas texels per canvas unit of the quad.
    return (uv[1].y - uv[0].y) * FontLibrary::Instance().Atlas()->Height() / (v[1].y - v[0].y);
  };
  EXPECT_NEAR(glyphHeightInAtlas(), 1.0f, 1e-3f);
  // The quad keeps its size in canvas units while the glyph is rasterised with twice the texels,
  // so scaled text stays sharp.
  canvas->SetScaleFactor(2);
  EXPECT_NEAR(glyphHeightInAtlas(), 2.0f, 1e-3f);
  EXPECT_EQ(t.PixelsPerUnit(), 2.0f);
}

TEST_F(Layout, BestFitPicksTheLargestSizeThatFits) {
  RectTransform& r = Box("Label", {0, 0}, {200, 60});
  Text& t = r.GetObject().AddComponent<Text>();
  t.SetResizeTextForBestFit(true);
  t.SetResizeTextMinSize(10);
  t.SetResizeTextMaxSize(40);
  t.SetText("OK");
  // No canvas update is needed: the size is worked out when asked for. Short text stops at the
  // maximum, though the box might hold more.
  EXPECT_EQ(t.CachedFontSize(), 40);
  t.SetText("A much longer line of text that has to wrap over several lines to fit");
  int chosen = t.CachedFontSize();
  EXPECT_LT(chosen, 40);
  EXPECT_GE(chosen, 10);
  EXPECT_LE(t.Layout().height, 60.01f);
  EXPECT_FALSE(t.Layout().truncated);
  // One size up no longer fits.
  TextSettings s;
  // These settings must match the label's own, as must the width of 200, or the height would be
  // measured for a different layout. As chosen is below 40, the next size was still within the
  // allowed range.
  s.fontSize = chosen + 1;
  s.richText = true;
  EXPECT_GT(PreferredTextHeight(t.GetText(), s, 200), 60);
  // Far too much text: the minimum, cut at the bottom.
  std::string lots;
  for (int i = 0; i < 60; ++i) lots += "word ";
  t.SetText(lots);
  EXPECT_EQ(t.CachedFontSize(), 10);
  EXPECT_TRUE(t.Layout().truncated);
}

}  // namespace
}  // namespace engine::uitest
