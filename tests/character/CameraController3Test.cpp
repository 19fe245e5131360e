// The player camera rig: its springs never overshoot, the field-of-view setting keeps the figure's
// size on screen, the menus' zoom, the ceiling over the head, the arm behind a wall, the head
// smoothing's snaps and lag, the scroll, transitions, a new rig's first pose, the console commands
// and the see-through figure.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "character/CameraController3.h"
#include "character/CharacterTypes.h"
#include "character/Floppet.h"
#include "character/FloppetControls.h"
#include "character/FloppetHooks.h"
#include "character/LocalPlayer.h"
#include "character/MenuCameraEffects.h"
#include "character/PlayerActions.h"
#include "character/RagdollTransparency.h"
#include "core/save/Options.h"
#include "core/save/SaveSystem.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "game/Shell.h"
#include "multiplayer/NetGame.h"
#include "tests/character/PlayerWorld.h"
#include "tests/support/ExpectNear.h"

using engine::Vector3;
using floppet_test::ExpectNear;

namespace {

float Tan(float degrees) { return std::tan(degrees * engine::Mathf::Deg2Rad); }

TEST(CameraSprings, NeitherIntegratorOvershoots) {
  engine::Engine engine;  // fixed step 0.02
  struct Case {
    const char* name;
    float pos, target, speed, spring, damper, force;
  };
  const Case cases[] = {
      {"pull in hard", 6, 1, 0, 100, 10, 500},
      {"let out gently", 1, 6, 0, 2, 1, 6},
      {"moving away first", 3, 1, 50, 100, 10, 500},
      {"huge spring", 0, 10, 0, 1e6f, 0, 1e9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float pos = c.pos, speed = c.speed, last = std::fabs(c.target - c.pos);
    for (int i = 0; i < 2000; ++i) {
      CameraController3::IntegrateSpring(c.target, pos, speed, 0.002f, 1, c.spring, c.damper, c.force);
      const float gap = std::fabs(c.target - pos);
      ASSERT_LE(gap, last) << "step " << i;
      ASSERT_EQ(c.target > c.pos ? pos <= c.target : pos >= c.target, true) << "crossed at step " << i;
      last = gap;
    }
  }
  // Direct: at least the minimum speed, never past the target.
  float pos = 4;
  CameraController3::IntegrateDirect(1, pos, 0.002f, 10, 5, 10);
  EXPECT_LT(pos, 4 - 10 * 0.002f * 5);
  CameraController3::IntegrateDirect(1, pos, 0.002f, 100000, 5, 10);
  EXPECT_FLOAT_EQ(pos, 1);
}

TEST(CameraSprings, TheArmSnapsWithoutTimeOrAfterAStallAndPullsInHarderThanItLetsOut) {
  engine::Engine engine;
  engine::Object& o = engine.CreateObject("Rig");
  CameraController3& rig = o.AddComponent<CameraController3>();
  EXPECT_FLOAT_EQ(rig.SpringArm(4, 2, 100, 0), 2);
  EXPECT_FLOAT_EQ(rig.SpringArm(4, 2, 100, 2.01f), 2) << "over 1000 sub-steps";
  // Letting out is slow: a frame of 999 or 1000 sub-steps (a tenth of a physics step each) is
  // sprung through, not snapped like a stall.
  for (float dt : {1.998f, 2.0f}) {
    rig.offsetSpeed = 0;
    EXPECT_LT(rig.SpringArm(2, 500, 1000, dt), 400) << dt << " s";
  }
  rig.offsetSpeed = 0;
  const float in = 4 - rig.SpringArm(4, 2, 100, 0.1f);
  rig.offsetSpeed = 0;
  const float out = rig.SpringArm(2, 4, 100, 0.1f) - 2;
  EXPECT_GT(in, 4 * out);
  // A wall nearer than both: straight toward it at no less than 5 units per second.
  rig.offsetSpeed = 3;
  const float walled = rig.SpringArm(4, 6, 1, 0.1f);
  EXPECT_LE(walled, 4 - 0.5f + 1e-4f);
  EXPECT_GE(walled, 1);
  EXPECT_FLOAT_EQ(rig.offsetSpeed, 0);
}

class RigTest : public testing::Test {
 protected:
  void SetUp() override {
    player_test::ResetPlayerWorld();
    engine::Object& player = engine.CreateObject("Player");
    controls = &player.AddComponent<FloppetControls>();
    figure = &engine.CreateObject("Floppet", &player).AddComponent<Floppet>();
    figure->GetTransform().SetPosition({0, 1.8f, 0});
    engine::Object& rigObject = engine.CreateObject("Rig", &player);
    rig = &rigObject.AddComponent<CameraController3>();
    rig->floppet = figure;
    rig->mode = CameraMode::Close;
    rig->closeRange = rig->closeRangeLookUp = 3;
    rig->closeTargetOffset = {0, 0, 0};
    rig->ignoreWalls = true;
    cam = &engine.CreateObject("Camera", &rigObject).AddComponent<engine::Camera>();
    rig->gameCam = cam;
    CameraController3::SetSmoothing(0);
  }
  void TearDown() override {
    controls->controllerBindings.reset();
    player_test::ResetPlayerWorld();
  }
  /// One rendered frame after a physics step's smoothing: dt 0 lets the arm snap to its length.
  void Pose(float dt = 0) {
    rig->PostSimulate();
    engine.Frame(dt);
  }
  /// The look-at point of the last pose: the camera plus the arm along the view.
  Vector3 LookAt() const { return rig->GetTransform().Position() + rig->GetTransform().Forward() * rig->offset; }
  engine::Object& Box(const Vector3& centre, const Vector3& size) {
    engine::Object& o = engine.CreateObject("Box");
    o.GetTransform().SetPosition(centre);
    o.AddComponent<engine::BoxCollider>().SetSize(size);
    return o;
  }

  engine::Engine engine;
  FloppetControls* controls = nullptr;
  Floppet* figure = nullptr;
  CameraController3* rig = nullptr;
  engine::Camera* cam = nullptr;
};

TEST_F(RigTest, TheFovSettingWidensTheViewAndMovesTheCameraIn) {
  struct Case {
    float setting, fov, dist;
  };
  const Case cases[] = {
      {5.0f / 20, 70, 3},                                // the default: no adjustment
      {1.0f, 100, 3 * Tan(35) / Tan(50)},                // +30, about 0.59 of the distance
      {0.0f, 60, 3 * Tan(35) / Tan(30)},                 // -10
  };
  for (const Case& c : cases) {
    CameraController3::SetFov(c.setting);
    Pose();
    EXPECT_NEAR(cam->FieldOfView(), c.fov, 1e-4f) << c.setting;
    EXPECT_NEAR(rig->offset, c.dist, 1e-4f) << c.setting;
  }
}

// The far view's phases move with the game time of the frames: the view settles as fast at one
// frame a second as at fifty, and holds while the game is paused.
TEST_F(RigTest, TheFarViewSettlesInTheSameGameTimeAtAnyFrameLength) {
  rig->mode = CameraMode::Far;
  controls->cameraPitchAngle = 40;  // looking half way down, standing still
  controls->holding = true;
  struct Case {
    float frame;
    int frames;
  } cases[] = {{0.02f, 25}, {0.1f, 5}, {0.16f, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    rig->standPhase = rig->holdPhase = 0;
    for (int i = 0; i < c.frames; ++i) engine.Frame(c.frame);
    const float t = c.frame * static_cast<float>(c.frames);
    EXPECT_NEAR(rig->standPhase, t, 1e-4f) << "toward (0.5 x 0.5 + 0.5) at one per second";
    EXPECT_NEAR(rig->holdPhase, t, 1e-4f);
  }
  engine.SetTimeScale(0);
  const float stand = rig->standPhase;
  engine.Frame(0.1f);
  EXPECT_EQ(rig->standPhase, stand) << "paused";
}

// Reaching for something with either hand brings the far camera in to its close range.
TEST_F(RigTest, TheFarViewComesInWhileEitherHandGrabs) {
  rig->mode = CameraMode::Far;
  rig->closeRange = 2.5f;
  controls->cameraPitchAngle = 40;
  const auto distance = [&](bool left, bool right) {
    controls->leftGrab = left;
    controls->rightGrab = right;
    return rig->CalculateFarCam().camDist;
  };
  const float open = distance(false, false), both = distance(true, true);
  EXPECT_LT(both, open - 0.5f);
  EXPECT_FLOAT_EQ(distance(true, false), both);
  EXPECT_FLOAT_EQ(distance(false, true), both);
}

TEST_F(RigTest, BehindThePauseMenuTheArmIsTwoThirdsButNeverBelowTheMinimum) {
  MenuCameraEffects& effects = engine.CreateObject("Effects").AddComponent<MenuCameraEffects>();
  MenuCameraEffects::instance = &effects;
  effects.cameraZoom = 1.5f;
  Pose();
  EXPECT_NEAR(rig->offset, 2, 1e-5f);
  rig->closeRange = rig->closeRangeLookUp = 0.01f;
  Pose();
  EXPECT_NEAR(rig->offset, 0.025f, 1e-6f);
}

// In first person there is no arm: the camera sits on its look-at point, whatever the pitch.
TEST_F(RigTest, InFirstPersonTheCameraSitsOnItsLookAtPoint) {
  rig->mode = CameraMode::FirstPerson;
  Pose();
  EXPECT_NEAR(rig->offset, 0, 1e-5f);
}

TEST_F(RigTest, ACeilingHalfAUnitOverTheHeadKeepsTheLookAtPointUnderIt) {
  rig->mode = CameraMode::FirstPerson;  // the look-at point sits on the camera
  rig->fpsTargetOffset = {0, 1, 0};
  Pose();
  EXPECT_NEAR(LookAt().y - 1.8f, 1.0f * std::cos(10 * engine::Mathf::Deg2Rad), 1e-4f) << "no ceiling yet";
  Box({0, 1.8f + 0.5f + 0.1f, 0}, {1, 0.2f, 1});
  Pose();
  EXPECT_NEAR(LookAt().y - 1.8f, 0.45f, 1e-4f);
}

TEST_F(RigTest, AWallBetweenTheHeadAndTheCameraShortensTheArm) {
  rig->ignoreWalls = false;
  Pose();
  ASSERT_NEAR(rig->offset, 3, 1e-5f);
  // A wall 1.5 behind the head, facing it.
  Box({0, 1.8f, -1.5f - 0.5f}, {6, 6, 1});
  float last = rig->offset;
  bool jumped = false;
  for (int i = 0; i < 50 && rig->offset > 1.6f; ++i) {
    Pose(0.02f);
    const float closed = last - rig->offset;
    EXPECT_GE(closed, 5 * 0.02f - 1e-4f) << "frame " << i;
    if (closed > 0.5f) jumped = true;
    last = rig->offset;
  }
  EXPECT_LT(rig->offset, 1.5f) << "the camera ends in front of the wall";
  EXPECT_GT(rig->offset, 1.2f);
  EXPECT_GT(rig->GetTransform().Position().z, -1.5f);
  EXPECT_TRUE(jumped) << "once the path back is clear the arm jumps to the limit";
}

// The path back that decides the jump runs from the camera to the wall's limit only: something
// in front of the figure, farther along than that, does not hold the arm behind the wall.
TEST_F(RigTest, WhatStandsInFrontOfTheFigureDoesNotHoldTheArmBehindAWall) {
  rig->ignoreWalls = false;
  Pose();
  ASSERT_NEAR(rig->offset, 3, 1e-5f);
  Box({0, 1.8f, 1.5f}, {6, 6, 1});           // in front of the head
  Box({0, 1.8f, -1.5f - 0.5f}, {6, 6, 1});   // the wall 1.5 behind it
  bool jumped = false;
  for (int i = 0; i < 50 && rig->offset > 1.6f; ++i) {
    const float last = rig->offset;
    Pose(0.02f);
    if (last - rig->offset > 0.5f) jumped = true;
  }
  EXPECT_TRUE(jumped);
  EXPECT_LT(rig->offset, 1.5f);
}

TEST_F(RigTest, HeadSmoothingSnapsFollowsWithinItsLagAndHoldsOnAClientWithoutNewFrames) {
  CameraController3::SetSmoothing(0.5f);
  rig->offset = 4;  // lag at most 0.2
  const float step = 0.02f;
  ExpectNear(rig->SmoothCamera({0, 0, 0}, step), {0, 0, 0});
  Vector3 head;
  for (int i = 0; i < 20; ++i) {
    head = head + Vector3{0.1f, 0, 0};
    const Vector3 s = rig->SmoothCamera(head, step);
    EXPECT_LE(Vector3::Distance(s, head), 0.2f + 1e-4f);
    EXPECT_LT(s.x, head.x) << "it lags";
  }
  ExpectNear(rig->SmoothCamera(head + Vector3{12, 0, 0}, step), head + Vector3{12, 0, 0});
  CameraController3::SetSmoothing(0);
  ExpectNear(rig->SmoothCamera({1, 2, 3}, step), {1, 2, 3});

  // With the arm at 0 (first person) the lag is 0: the head itself.
  CameraController3::SetSmoothing(0.5f);
  rig->offset = 0;
  const Vector3 fp = rig->SmoothCamera({1.1f, 2, 3}, step);
  ExpectNear(fp, {1.1f, 2, 3});

  rig->offset = 4;
  Multiplayer::NetGame::isClient = true;
  long long frame = 7;
  CameraController3::shownFrame = [&frame] { return frame; };
  rig->oldFrame = 7;
  const Vector3 held = rig->smoothTarget;
  ExpectNear(rig->SmoothCamera({5, 2, 3}, 0.3f), held);
  frame = 8;
  EXPECT_NE(rig->SmoothCamera({1.3f, 2, 3}, 0.3f), held) << "one shown frame advances it";
}

TEST_F(RigTest, AScrollMovesEverySmoothingPointAndTheRig) {
  CameraController3::SetSmoothing(0.5f);
  Pose();
  for (int i = 0; i < 5; ++i) {
    figure->GetTransform().SetPosition(figure->GetTransform().Position() + Vector3{0.2f, 0, 0});
    Pose(0);
  }
  const Vector3 lag = rig->fixedupdateSmooth - figure->GetTransform().Position();
  ASSERT_GT(lag.Magnitude(), 0.1f) << "a lag to keep";
  const Vector3 rigBefore = rig->GetTransform().Position();
  const Vector3 smoothBefore = rig->fixedupdateSmooth;
  const Vector3 shift{0, 0, 300};
  figure->GetTransform().SetPosition(figure->GetTransform().Position() + shift);
  rig->Scroll(shift);
  ExpectNear(rig->GetTransform().Position(), rigBefore + shift, 1e-3f);
  // A frame drawn before the next step already looks at the moved head.
  ExpectNear(rig->fixedupdateSmooth, smoothBefore + shift, 1e-3f);
  rig->PostSimulate();
  ExpectNear(rig->fixedupdateSmooth - figure->GetTransform().Position(), lag, 0.05f);
}

TEST_F(RigTest, ANewRigShowsItsFirstComputedPoseAtOnce) {
  // Smoothing on, the figure away from the origin: no lag from where the smoothing started.
  CameraController3::SetSmoothing(0.5f);
  figure->GetTransform().SetPosition({2, 1.8f, 3});
  Pose(0.02f);
  EXPECT_FLOAT_EQ(cam->FieldOfView(), 70) << "not a blend from a zero field of view";
  const Vector3 forward = CameraController3::ViewRotation(10, 0) * Vector3::forward();
  ExpectNear(rig->GetTransform().Position(), Vector3{2, 1.8f, 3} - forward * rig->offset, 1e-4f);
}

TEST_F(RigTest, ATransitionNeedsADurationAndMovesTheFigureLinearlyOnScreen) {
  Pose();
  const float phase = rig->cameraTransitionPhase;
  try {
    rig->TransitionFromCurrent(0);
    ADD_FAILURE() << "no throw";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "duration can't be 0");
  }
  EXPECT_FLOAT_EQ(rig->cameraTransitionPhase, phase) << "nothing changed";

  // Start looking down steeply from above, then blend into the computed pose over 2 s.
  rig->GetTransform().SetPositionAndRotation({2, 6, -1}, CameraController3::ViewRotation(60, 20));
  cam->SetFieldOfView(40);
  rig->TransitionFromCurrent(2);
  const Vector3 start = cam->WorldToViewportPoint(figure->GetTransform().Position());
  const Vector3 end{0.5f, 0.5f, 3};  // the computed pose looks straight at the figure
  for (int i = 1; i <= 4; ++i) {
    // Half a second of game time in frames under the step cap.
    for (int f = 0; f < 5; ++f) {
      rig->PostSimulate();
      engine.Frame(0.1f);
    }
    const float p = 0.25f * static_cast<float>(i);
    ExpectNear(cam->WorldToViewportPoint(figure->GetTransform().Position()), Vector3::Lerp(start, end, p), 2e-3f);
  }
  EXPECT_NEAR(cam->FieldOfView(), 70, 1e-4f);
}

class ConsoleTest : public RigTest {
 protected:
  void SetUp() override {
    RigTest::SetUp();
    Shell::ResetStatics();
    CameraController3::RegisterCommands();
  }
  std::string Run(const std::string& line) {
    Shell::RawInvoke(line);
    const std::string& all = Shell::Contents();
    const size_t nl = all.find_last_of('\n');
    return nl == std::string::npos ? all : all.substr(nl + 1);
  }
};

TEST_F(ConsoleTest, SmoothAndFovStoreTheSettingAndPrintTheNewValue) {
  struct Case {
    const char* line;
    const char* printed;
    int smoothing, fov;  // stored settings after the line
  };
  const Case cases[] = {
      {"smooth 2", "Camera smoothing 2", 40, 5},
      {"smooth 0.26", "Camera smoothing 0.25", 5, 5},
      {"smooth OFF", "Camera smoothing 0", 0, 5},
      {"smooth on", "Camera smoothing 1", 20, 5},
      {"smooth fast", "Camera smoothing 1", 20, 5},
      {"smooth -3", "Camera smoothing 0", 0, 5},
      {"fov 30", "FOV adjust 30", 0, 20},
      {"fov -40", "FOV adjust -10", 0, 0},
      {"fov 5", "FOV adjust 4", 0, 7},  // 7.5 truncated
      {"fov wide", "FOV adjust 4", 0, 7},
      {"fov 1e30", "FOV adjust 30", 0, 20},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.line), c.printed) << c.line;
    EXPECT_EQ(Options::cameraSmoothing(), c.smoothing) << c.line;
    EXPECT_EQ(Options::cameraFov(), c.fov) << c.line;
  }
}

TEST_F(ConsoleTest, HdrTogglesAndTwiceRestores) {
  const int first = Options::advancedVideoHDR();
  EXPECT_EQ(Run("hdr"), first < 1 ? "HDR on" : "HDR off");
  EXPECT_NE(Options::advancedVideoHDR() < 1, first < 1);
  Run("hdr");
  EXPECT_EQ(Options::advancedVideoHDR(), first);
  EXPECT_EQ(Run("hdr off"), "HDR off");
  EXPECT_EQ(Run("hdr maybe"), "HDR off");
  EXPECT_EQ(Run("hdr ON"), "HDR on");
  EXPECT_EQ(Options::advancedVideoHDR(), 1);
}

TEST_F(ConsoleTest, TheCommandsOutliveTheRigThatRegisteredThem) {
  engine::Object& other = engine.CreateObject("SecondRig");
  other.AddComponent<CameraController3>();
  engine.Frame(0);  // its first frame registers the commands again
  engine.Destroy(other);
  engine.Frame(0);
  EXPECT_EQ(Run("hdr on"), "HDR on");
  EXPECT_EQ(Run("smooth 0.5"), "Camera smoothing 0.5");
}

TEST(RagdollTransparency, TheOwnFigureFadesInItsOwnCameraOnly) {
  engine::Engine engine;
  player_test::ResetPlayerWorld();
  LocalPlayer* player = LocalPlayer::Spawn();
  ASSERT_TRUE(player);
  CameraController3& rig = *player->cameraController;
  engine::Camera& own = *rig.gameCam;
  RagdollTransparency* fade = own.GetObject().GetComponent<RagdollTransparency>();
  ASSERT_TRUE(fade);
  ASSERT_FALSE(fade->materials.empty());
  engine::Material& copy = *fade->materials.front();
  engine::Camera& other = engine.CreateObject("Other").AddComponent<engine::Camera>();

  for (int i = 0; i < 50; ++i) {
    engine.Frame(0.02f);
    rig.offset = 0.5f;  // closer than 0.8
    fade->OnCameraPreRender(own);
    EXPECT_TRUE(copy.IsTransparent());
    fade->OnCameraPostRender(own);
    EXPECT_FALSE(copy.IsTransparent()) << "opaque again for every other camera";
    fade->OnCameraPreRender(other);
    EXPECT_FALSE(copy.IsTransparent());
  }
  EXPECT_NEAR(fade->transparency, 1, 1e-4f) << "full after one second";
  for (int i = 0; i < 25; ++i) {
    engine.Frame(0.02f);
    rig.offset = 3;
    fade->OnCameraPreRender(own);
    fade->OnCameraPostRender(own);
  }
  EXPECT_NEAR(fade->transparency, 0.5f, 1e-3f);
  rig.mode = CameraMode::FirstPerson;
  fade->OnCameraPreRender(own);
  EXPECT_FLOAT_EQ(fade->transparency, 1);
  EXPECT_FLOAT_EQ(copy.GetMainColor().a, 0);
  fade->OnCameraPostRender(own);
  EXPECT_FLOAT_EQ(copy.GetMainColor().a, 1);
  player_test::ResetPlayerWorld();
}

}  // namespace
