// The customisation camera: one frame of manual control at a time from a given input, and the
// eased flights to the viewpoints, during which input is not read.
#include <gtest/gtest.h>

#include <cmath>

#include "core/MathUtils.h"
#include "engine/ui/Canvas.h"
#include "tests/customization/CustomizationFixture.h"

namespace customization_test {
namespace {

using Input = CustomizationCameraController::CameraInput;
using Pointer = CustomizationCameraController::Pointer;
constexpr float kFrame = 1.0f / 30.0f;

class CameraTest : public CustomizationFixture {
 protected:
  float Pitch() const { return MathUtils::WrapAngle(arm->GetTransform().Rotation().EulerAngles().x); }
  float Yaw() const { return arm->GetTransform().Rotation().EulerAngles().y; }
  float Distance() const { return -holder->GetTransform().LocalPosition().z; }
  static Input Drag(engine::Vector2 delta, engine::Vector2 at = {960, 540}) {
    Input in;
    in.touches = {{at, delta}};
    return in;
  }
  static Input Pinch(float spread) {
    Input in;
    // Two fingers on a horizontal line moving apart (spread > 0) or together.
    in.touches = {{{800 - spread, 540}, {-spread, 0}}, {{1120 + spread, 540}, {spread, 0}}};
    return in;
  }
};

TEST_F(CameraTest, ATenthOfTheScreenTurnsByNineteenPointTwoDegrees) {
  struct Case {
    const char* name;
    engine::Vector2 screen;
    engine::Vector2 delta;
    float yaw, pitch;
  };
  const Case cases[] = {
      {"right, full HD", {1920, 1080}, {192, 0}, 19.2f, 0},
      {"right, small window", {800, 600}, {80, 0}, 19.2f, 0},
      {"left", {1920, 1080}, {-192, 0}, -19.2f, 0},
      // 0.1 x 1080 x 0.5 x 0.2 = 10.8 degrees, upward lowers the pitch.
      {"up", {1920, 1080}, {0, 108}, 0, -10.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    arm->GetTransform().SetRotation(engine::Quaternion::Euler(0, 100, 0));
    camera->currentYawSpeed = camera->currentPitchSpeed = 0;
    camera->touchAssigned = false;
    Input in = Drag(c.delta);
    in.screen = c.screen;
    camera->Step(in, kFrame);
    EXPECT_NEAR(MathUtils::WrapAngle(Yaw() - 100), c.yaw, 1e-3f);
    EXPECT_NEAR(Pitch(), c.pitch, 1e-3f);
    EXPECT_TRUE(camera->MouseDown());
  }
}

TEST_F(CameraTest, TheSpinDecaysAfterTheDragEndsAndNeverGrowsOnLongFrames) {
  camera->Step(Drag({192, 0}), kFrame);
  EXPECT_NEAR(camera->currentYawSpeed, 19.2f, 1e-3f);
  camera->Step(Input{}, kFrame);
  EXPECT_NEAR(camera->currentYawSpeed, 19.2f * 0.6f, 1e-3f);
  camera->Step(Input{}, kFrame / 2);
  EXPECT_NEAR(camera->currentYawSpeed, 19.2f * 0.6f * 0.3f, 1e-3f);
  // Frames of 1/18 s and longer would multiply by 1 or more: the spin still dies away.
  for (float dt : {1.0f / 18.0f, 0.1f, 0.5f}) {
    SCOPED_TRACE(dt);
    camera->currentYawSpeed = 10;
    camera->Step(Input{}, dt);
    EXPECT_LT(camera->currentYawSpeed, 10);
    EXPECT_NEAR(camera->currentYawSpeed, 10 * CustomizationCameraController::kMaxInertiaFactor, 1e-4f);
  }
}

TEST_F(CameraTest, PitchAndDistanceStayInTheirRanges) {
  camera->SetZoomingEnabled(true);
  for (int i = 0; i < 40; ++i) camera->Step(Drag({0, 400}), kFrame);
  EXPECT_NEAR(Pitch(), -89, 1e-3f);
  for (int i = 0; i < 80; ++i) camera->Step(Drag({0, -400}), kFrame);
  EXPECT_NEAR(Pitch(), 89, 1e-3f);

  Input zoomOut;
  zoomOut.rightTrigger = 1;
  zoomOut.leftTrigger = 0;
  camera->Step(zoomOut, kFrame);
  // z = (0 - 1) x -0.2 = 0.2: distance x 1.1^-0.2.
  EXPECT_NEAR(Distance(), 2 * std::pow(1.1f, -0.2f), 1e-4f);
  for (int i = 0; i < 200; ++i) camera->Step(zoomOut, kFrame);
  EXPECT_NEAR(Distance(), 0.2f, 1e-5f);
  Input zoomIn;
  zoomIn.leftTrigger = 1;
  for (int i = 0; i < 400; ++i) camera->Step(zoomIn, kFrame);
  EXPECT_NEAR(Distance(), 5, 1e-5f);
}

TEST_F(CameraTest, APinchZoomsByItsShareOfTheScreenDiagonal) {
  camera->SetZoomingEnabled(true);
  camera->Step(Pinch(50), kFrame);
  // g = |(-50,0) - (50,0)| = 100, negative for spreading fingers: z = -100 / diag x -35.
  const float diagonal = std::sqrt(1920.0f * 1920.0f + 1080.0f * 1080.0f);
  const float z = -100.0f / diagonal * -35.0f;
  EXPECT_NEAR(Distance(), 2 * std::pow(1.1f, -z), 1e-4f);
  camera->Step(Pinch(-50), kFrame);
  EXPECT_NEAR(Distance(), 2, 1e-3f);
  // Without zooming on, the same pinch leaves the distance alone.
  camera->SetZoomingEnabled(false);
  camera->Step(Pinch(50), kFrame);
  EXPECT_NEAR(Distance(), 2, 1e-3f);
}

TEST_F(CameraTest, TwoFingersMovingTogetherPanByTheirShareOfTheDistanceWithinBounds) {
  camera->SetPanningEnabled(true);
  Input in;
  in.touches = {{{900, 500}, {0, 108}}, {{1000, 500}, {0, 108}}};
  // dy = 108 / 1080 x 1080 x 0.5 = 54: y falls by 54 x 0.001 x distance 2.
  camera->Step(in, kFrame);
  EXPECT_NEAR(holder->GetTransform().LocalPosition().y, -0.108f, 1e-5f);
  EXPECT_NEAR(Yaw(), 0, 1e-3f);  // two fingers never turn the camera
  // Far down stops at -(0.6 x distance + 1.2), far up at 0.6 x distance + 1.
  for (int i = 0; i < 100; ++i) camera->Step(in, kFrame);
  EXPECT_NEAR(holder->GetTransform().LocalPosition().y, -(0.6f * 2 + 1.2f), 1e-5f);
  in.touches = {{{900, 500}, {0, -400}}, {{1000, 500}, {0, -400}}};
  for (int i = 0; i < 100; ++i) camera->Step(in, kFrame);
  EXPECT_NEAR(holder->GetTransform().LocalPosition().y, 0.6f * 2 + 1, 1e-5f);
  // Without panning on, the same movement leaves the camera where it is.
  camera->SetPanningEnabled(false);
  camera->Step(Input{}, kFrame);
  in.touches = {{{900, 500}, {0, 108}}, {{1000, 500}, {0, 108}}};
  camera->Step(in, kFrame);
  EXPECT_NEAR(holder->GetTransform().LocalPosition().y, 0.6f * 2 + 1, 1e-5f);
}

TEST_F(CameraTest, TheControllerStickTurnsAndIsRefusedWithRotationOff) {
  Input in;
  in.rightStick = {0.5f, 0.25f};
  camera->Step(in, kFrame);
  EXPECT_NEAR(Yaw(), 1, 1e-3f);
  EXPECT_NEAR(Pitch(), -0.5f, 1e-3f);
  camera->SetRotationEnabled(false);
  camera->Step(in, kFrame);
  EXPECT_NEAR(Yaw(), 1, 1e-3f);
  camera->Step(Drag({192, 0}), kFrame);
  EXPECT_NEAR(Yaw(), 1, 1e-3f);
}

TEST_F(CameraTest, ADragBeginningInAnIgnoredRectangleChangesNothing) {
  camera->AddIgnoreRect(engine::Rect(0, 0, 400, 1080));
  camera->currentYawSpeed = 5;
  int changed = 0;
  camera->onCameraChanged.Subscribe([&] { ++changed; });
  camera->Step(Drag({192, 0}, {100, 500}), kFrame);
  // The touch moves out of the rectangle, but where it began decides.
  camera->Step(Drag({192, 0}, {900, 500}), kFrame);
  EXPECT_NEAR(Yaw(), 0, 1e-3f);
  EXPECT_EQ(camera->currentYawSpeed, 5);
  EXPECT_EQ(changed, 0);
  // Lifted, then a new touch outside turns the camera.
  camera->currentYawSpeed = 0;
  camera->Step(Input{}, kFrame);
  camera->Step(Drag({192, 0}, {900, 500}), kFrame);
  EXPECT_NEAR(Yaw(), 19.2f, 1e-3f);
  EXPECT_EQ(changed, 1);
  camera->ClearIgnoreRects();
  EXPECT_TRUE(camera->ignoredRects.empty());
}

TEST_F(CameraTest, IgnoreRectanglesAreWhereTheWidgetIsOnTheScreen) {
  // A menu canvas scaled by 2 over the screen: the widget's offsets are canvas units, twice as
  // many pixels, so anchors x screen size with the raw offsets would miss the widget.
  engine::Object& ui = engine.CreateObject("Canvas");
  auto& canvas = ui.AddComponent<engine::Canvas>();
  canvas.SetScaleFactor(2);
  engine::Object& panel = engine.CreateObject("Panel", &ui);
  auto& r = panel.AddComponent<engine::RectTransform>();
  // The right half, 100 units in from each of its sides.
  r.SetAnchorMin({0.5f, 0});
  r.SetAnchorMax({1, 1});
  r.SetOffsetMin({100, 100});
  r.SetOffsetMax({-100, -100});
  engine.Frame(0.02f);
  const engine::Vector2 screen = engine::Canvas::ScreenSize();
  camera->AddIgnoreRectTransform(r);
  ASSERT_EQ(camera->ignoredRects.size(), 1u);
  const engine::Rect got = camera->ignoredRects[0];
  EXPECT_NEAR(got.x, screen.x / 2 + 200, 0.5f);
  EXPECT_NEAR(got.y, 200, 0.5f);
  EXPECT_NEAR(got.width, screen.x / 2 - 400, 0.5f);
  EXPECT_NEAR(got.height, screen.y - 400, 0.5f);
  // A touch inside it is ignored, one just outside is not.
  camera->Step(Drag({192, 0}, {screen.x / 2 + 210, 210}), kFrame);
  EXPECT_NEAR(Yaw(), 0, 1e-3f);
  camera->Step(Input{}, kFrame);
  camera->Step(Drag({192, 0}, {screen.x / 2 + 190, 210}), kFrame);
  EXPECT_GT(Yaw(), 1);
}

TEST_F(CameraTest, AFlightEndsExactlyOnItsViewpointAndInputWaits) {
  camera->FocusHead();
  engine::Object* view = camera->headCamera.Get();
  EXPECT_TRUE(camera->InFlight());
  Input busy = Drag({400, 0});
  busy.rightStick = {1, 1};
  for (int i = 0; i < 7; ++i) camera->Step(busy, 0.05f);
  EXPECT_TRUE(camera->InFlight());
  EXPECT_EQ(camera->currentYawSpeed, 0);
  EXPECT_FALSE(camera->touchAssigned);
  for (int i = 0; i < 5 && camera->InFlight(); ++i) camera->Step(busy, 0.05f);
  EXPECT_FALSE(camera->InFlight());
  const engine::Vector3 p = arm->GetTransform().Position(), want = view->GetTransform().Position();
  EXPECT_NEAR((p - want).Magnitude(), 0, 1e-5f);
  EXPECT_NEAR(engine::Quaternion::Angle(arm->GetTransform().Rotation(), view->GetTransform().Rotation()), 0, 0.05f);
  const engine::Vector3 o = holder->GetTransform().LocalPosition(), wantO = view->GetChild(0)->GetTransform().LocalPosition();
  EXPECT_NEAR((o - wantO).Magnitude(), 0, 1e-5f);
}

TEST_F(CameraTest, EachPartHasItsViewpoint) {
  const std::pair<WorkshopItemType, engine::Object*> cases[] = {
      {WorkshopItemType::ModelFull, camera->fullModelCamera.Get()},
      {WorkshopItemType::ModelHead, camera->headCamera.Get()},
      {WorkshopItemType::ModelUpperBody, camera->upperCamera.Get()},
      {WorkshopItemType::ModelLowerBody, camera->lowerCamera.Get()},
  };
  for (const auto& [part, view] : cases) {
    camera->FocusPart(part);
    EXPECT_EQ(camera->targetTo, view->GetTransform().Position());
    for (int i = 0; i < 20; ++i) camera->Step(Input{}, 0.05f);
  }
  camera->FocusPart(WorkshopItemType::Level);
  EXPECT_FALSE(camera->InFlight());
}

}  // namespace
}  // namespace customization_test
