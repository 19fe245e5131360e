// Two local players on one screen: the effects director gives each player's rig a camera and
// lays them out side by side, so a screenshot shows the first player's view on the left half
// and the second's on the right.
#include "character/CameraController3.h"
#include "character/MenuCameraEffects.h"
#include "tests/support/GlFixture.h"

namespace gltest {
namespace {

class SplitScreen : public GlScene {
 protected:
  void SetUp() override {
    GlScene::SetUp();
    if (IsSkipped()) return;
    MenuCameraEffects::ResetStatics();
    director = &engine.CreateObject("Effects").AddComponent<MenuCameraEffects>();
    MenuCameraEffects::instance = director;
    camera->SetEnabled(false);  // the fixture's own camera: only the players' cameras draw
  }
  void TearDown() override {
    MenuCameraEffects::ResetStatics();
    GlScene::TearDown();
  }
  /// A player's rig far from the other's, looking along +z at a box of its own colour; its
  /// camera comes from the director, as when a local player spawns.
  Camera& Player(const char* name, float x, Color c) {
    Object& rig = engine.CreateObject(name);
    rig.GetTransform().SetPosition({x, 0, -10});
    Box(name, {x, 0, 0}, "Unlit/Color", c, 3.0f);
    return *director->AddFloppet(rig.AddComponent<CameraController3>(), nullptr);
  }
  MenuCameraEffects* director = nullptr;
};

TEST_F(SplitScreen, TwoLocalPlayersShowTwoHalves) {
  Camera& a = Player("First", -100, Color::red());
  auto alone = renderer->RenderAndCapture();
  ExpectColor(alone->GetPixel(kW / 2, kH / 2), Color::red());  // one player: the whole screen
  ExpectColor(alone->GetPixel(kW / 4, kH / 2), kSky);

  Camera& b = Player("Second", 100, Color::blue());
  auto shot = renderer->RenderAndCapture();
  // Each half is centred on its own player's box, with sky around it.
  ExpectColor(shot->GetPixel(kW / 4, kH / 2), Color::red());
  ExpectColor(shot->GetPixel(3 * kW / 4, kH / 2), Color::blue());
  ExpectColor(shot->GetPixel(kW / 2 - 3, kH / 2), kSky);
  ExpectColor(shot->GetPixel(kW / 2 + 3, kH / 2), kSky);
  ExpectColor(shot->GetPixel(4, 4), kSky);
  ExpectColor(shot->GetPixel(kW - 4, 4), kSky);
  // A half-width view keeps its proportions: the box is as wide in pixels as on the whole screen.
  auto redWidth = [](const Texture2D& t, int x0, int x1) {
    int n = 0;
    for (int x = x0; x < x1; ++x) n += t.GetPixel(x, kH / 2).r > 0.5f && t.GetPixel(x, kH / 2).b < 0.5f;
    return n;
  };
  EXPECT_NEAR(redWidth(*shot, 0, kW / 2), redWidth(*alone, 0, kW), 2);
  EXPECT_FLOAT_EQ(a.Aspect(), static_cast<float>(kW / 2) / kH);
  EXPECT_FLOAT_EQ(b.Aspect(), a.Aspect());

  // The first player leaves: the second takes the whole screen.
  director->RemoveFloppet(*a.GetObject().Parent()->GetComponent<CameraController3>());
  a.GetObject().SetActive(false);
  auto after = renderer->RenderAndCapture();
  ExpectColor(after->GetPixel(kW / 2, kH / 2), Color::blue());
  ExpectColor(after->GetPixel(kW / 4, kH / 2), kSky);
}

}  // namespace
}  // namespace gltest
