// The free-roam camera: refused in a level not yet passed, taking over at the player camera's
// pose, key frames that steer it through a replay, the two-key flight on unscaled time, wheel
// zoom with its near clip, the pitch limit, the time-scale keys, and the user level's thumbnail.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "character/CameraController3.h"
#include "character/Floppet.h"
#include "character/LocalPlayer.h"
#include "character/MenuCameraEffects.h"
#include "content/WorkshopItemMetadata.h"
#include "core/LocalizationManager.h"
#include "core/save/GameSave.h"
#include "engine/platform/StorageFolders.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/FreeRoamCam.h"
#include "game/Game.h"
#include "game/ReplayRecorder.h"
#include "engine/ui/UiTypes.h"
#include "game/AppTypes.h"
#include "game/ReplayUI.h"
#include "menus/SubtitleManager.h"
#include "multiplayer/NetGame.h"
#include "tests/support/ExpectNear.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using floppet_test::ExpectNear;
using Multiplayer::NetGame;

// Builds a game that is playing level 2 locally, with a recorder, the replay overlay and a
// separate camera object for free flight. Tests hand a filled FreeRoamInput and a time step
// straight to Tick, so no keyboard, mouse or running frame loop is involved.
class FreeRoam : public testing::Test {
 protected:
  void SetUp() override {
    NetGame::ResetStatics();
    MenuCameraEffects::ResetStatics();  // the engine's teardown leaves the last director's pointer
    NetGame::isLocal = true;
    // Blank progress means level 2 does not count as passed, so free flight stays refused until a
    // test calls Pass.
    GameSave::savedState = {};
    SubtitleManager::ClearProgress();
    root = &engine.CreateObject("GameRoot");
    game = &root->AddComponent<Game>();
    // Set by hand and cleared in TearDown, which runs before the fixture's engine destroys the
    // Game. The static pointer therefore never outlives its object.
    Game::instance = game;
    game->state = GameState::PlayingLevel;
    game->currentLevelNumber = 2;
    recorder = &root->AddComponent<ReplayRecorder>();
    // Both sets of types are registered before the overlay is created from its template below.
    engine::RegisterUiTypes();
    RegisterAppTypes();
    ui = ReplayUI::Create(*root);
    ASSERT_NE(ui, nullptr) << "the overlay's template";
    engine::Object& camObject = engine.CreateObject("FreeRoamCam");
    // The camera sits on the same object as FreeRoamCam. This is the one the tests expect to find
    // in roam->cam once flight begins.
    ownCamera = &camObject.AddComponent<engine::Camera>();
    roam = &camObject.AddComponent<FreeRoamCam>();
  }
  void TearDown() override {
    Game::instance = nullptr;
    GameSave::savedState = {};
    NetGame::ResetStatics();
    engine.SetTimeScale(1);
  }
  // The current level is 2, so a recorded progress of 3 lies beyond it and counts as passed.
  void Pass() { GameSave::savedState.progressLevel = 3; }
  // Starts from a blank input, so only what the lambda sets is pressed or moved in that tick.
  static FreeRoamInput Key(std::function<void(FreeRoamInput&)> set) {
    FreeRoamInput in;
    set(in);
    return in;
  }
  void StartFlying() {
    Pass();
    roam->Tick(Key([](FreeRoamInput& i) { i.f8 = true; }), 0.02f);
    ASSERT_TRUE(roam->allowFreeRoam);
  }
  Vector3 Position() const { return roam->GetTransform().Position(); }
  // Puts the camera somewhere and presses a digit to store its pose as a key. The zero time step
  // keeps the tick itself from moving the camera or advancing a flight.
  void PlaceAndSet(int key, Vector3 at, bool figure = false) {
    roam->GetTransform().SetPosition(at);
    FreeRoamInput in;
    // The digit is the key's number on the keyboard while the stored array counts from zero, so
    // digit 3 fills keyframes[2].
    in.digit[static_cast<size_t>(key)] = true;
    in.figureKey = figure;
    roam->Tick(in, 0.0f);
  }

  engine::Engine engine;
  // These pointers own nothing. The objects behind them belong to the engine member and go with
  // it.
  engine::Object* root = nullptr;
  Game* game = nullptr;
  ReplayRecorder* recorder = nullptr;
  ReplayUI* ui = nullptr;
  engine::Camera* ownCamera = nullptr;
  FreeRoamCam* roam = nullptr;
};

TEST_F(FreeRoam, RefusedWithANoticeUntilTheLevelIsPassed) {
  // Progress equal to the current level means it has been reached, not passed. Even checkpoint 5
  // inside it does not open free flight.
  GameSave::savedState.progressLevel = 2;
  GameSave::savedState.progressCheckpoint = 5;
  roam->Tick(Key([](FreeRoamInput& i) { i.f8 = true; }), 0.02f);
  EXPECT_FALSE(roam->allowFreeRoam);
  EXPECT_EQ(SubtitleManager::ProgressText(), ScriptLocalization::TUTORIAL::CAMERADISABLED());
  EXPECT_EQ(SubtitleManager::ProgressDismissTime(), 5.0f);

  Pass();
  roam->Tick(Key([](FreeRoamInput& i) { i.f8 = true; }), 0.02f);
  EXPECT_TRUE(roam->allowFreeRoam);
  // Tick takes each input with f8 set as a new press, so the same input again switches flight off
  // with no release in between.
  roam->Tick(Key([](FreeRoamInput& i) { i.f8 = true; }), 0.02f);
  EXPECT_FALSE(roam->allowFreeRoam) << "F8 again lands";
}

// The figure's camera hangs under a rig and a player that both stay at the origin, so the pose
// given to it is also its world pose. Free flight must begin there and not at the free-roam
// object's own place.
TEST_F(FreeRoam, TakesOverAtThePlayerCameraPose) {
  engine::Object& player = engine.CreateObject("Player");
  auto& local = player.AddComponent<LocalPlayer>();
  engine::Object& rig = engine.CreateObject("Rig", &player);
  auto& controller = rig.AddComponent<CameraController3>();
  engine::Object& gameCamObject = engine.CreateObject("GameCam", &rig);
  auto& gameCam = gameCamObject.AddComponent<engine::Camera>();
  controller.gameCam = &gameCam;
  local.cameraController = &controller;
  gameCamObject.GetTransform().SetPosition({3, 4, 5});
  gameCamObject.GetTransform().SetRotation(Quaternion::Euler(10, 20, 0));
  // The camera override goes through this component, so it is added before flying in the tests
  // that look at roam->cam or at what the camera draws.
  root->AddComponent<MenuCameraEffects>().Initialize();

  StartFlying();
  ExpectNear(Position(), Vector3(3, 4, 5));
  ExpectNear(roam->GetTransform().Rotation(), Quaternion::Euler(10, 20, 0));
  EXPECT_EQ(roam->cam, ownCamera) << "the override uses the free-roam object's own camera";
}

TEST_F(FreeRoam, KeyFramesSteerTheCameraDuringAReplay) {
  StartFlying();
  recorder->BeginRecording();
  // Records enough frames for every position used below, the highest being 250.
  for (int i = 0; i < 300; ++i) recorder->PostSimulate();
  recorder->StopRecording();
  recorder->Controls({});  // the paused replay shows its overlay
  // A key stores the recorder's current frame along with the pose, so the frame is set before each
  // digit is pressed.
  recorder->currentFrame = 100;
  PlaceAndSet(1, {0, 0, 0});
  recorder->currentFrame = 200;
  PlaceAndSet(2, {10, 20, 0});
  EXPECT_EQ(roam->keyframes[0].frame, 100.0f);
  EXPECT_EQ(roam->keyframes[1].frame, 200.0f);
  EXPECT_TRUE(ui->cameraIndicators[0]->GetObject().ActiveSelf()) << "the overlay shows the keys";

  recorder->state = ReplayState::PlayForward;
  struct Case {
    int frame;
    Vector3 expected;
  };
  // Frame 150 is halfway from 100 to 200, so the camera stands halfway from (0, 0, 0) to (10, 20,
  // 0), at (5, 10, 0). Frame 50 comes before the first key and holds its pose. The frames jump
  // about on purpose: the pose depends on the frame, not on the previous tick.
  for (const Case c : {Case{150, {5, 10, 0}}, Case{50, {0, 0, 0}}, Case{100, {0, 0, 0}}, Case{200, {10, 20, 0}}}) {
    recorder->currentFrame = c.frame;
    roam->Tick({}, 0.02f);
    SCOPED_TRACE(c.frame);
    ExpectNear(Position(), c.expected, 1e-4f);
  }
  recorder->currentFrame = 250;
  roam->GetTransform().SetPosition({7, 7, 7});
  // One unit in 0.1 s is a speed of 10 units a second. Only the distance is compared, so the
  // direction the camera faces does not matter.
  roam->Tick(Key([](FreeRoamInput& i) { i.forward = true; }), 0.1f);
  EXPECT_NEAR((Position() - Vector3(7, 7, 7)).Magnitude(), 1.0f, 1e-4f) << "after the last key, free flight is back";

  roam->Tick(Key([](FreeRoamInput& i) { i.digit[0] = true; }), 0.0f);
  // The reset gives both keys a negative frame, which no replay position can match.
  EXPECT_LT(roam->keyframes[0].frame, 0.0f);
  EXPECT_LT(roam->keyframes[1].frame, 0.0f);
  ExpectNear(roam->keyframes[1].pos, Vector3(10, 20, 0));  // a reset keeps the positions
}

TEST_F(FreeRoam, AKeyRelativeToTheFigureFollowsIt) {
  engine::Object& figureObject = engine.CreateObject("Figure");
  auto& figure = figureObject.AddComponent<Floppet>();
  figure.SetEnabled(true);
  figureObject.GetTransform().SetPosition({100, 0, 0});
  StartFlying();
  // With the figure key held, the pose is stored as an offset: (100, 2, -5) less the figure's
  // (100, 0, 0) leaves (0, 2, -5).
  PlaceAndSet(3, {100, 2, -5}, true);
  const FreeRoamCam::CameraKeyFrame& k = roam->keyframes[2];
  EXPECT_TRUE(k.floppetRelative);
  EXPECT_TRUE(k.targetFocus);
  ExpectNear(k.pos, Vector3(0, 2, -5));

  figureObject.GetTransform().SetPosition({110, 0, 0});
  // The same key at both ends and a phase of 0 leave nothing to interpolate, so only the figure's
  // move can change the result: (110, 0, 0) plus the offset gives (110, 2, -5).
  roam->SyncCamera(k, k, 0.0f);
  ExpectNear(Position(), Vector3(110, 2, -5));
  // targetFocus turns the camera towards the figure where it stands now, not where it stood when
  // the key was set.
  ExpectNear(roam->GetTransform().Forward(), (Vector3(110, 0, 0) - Position()).Normalized(), 1e-4f);
}

TEST_F(FreeRoam, SpaceFliesFromKeyOneToKeyTwoInTenUnscaledSeconds) {
  StartFlying();
  PlaceAndSet(1, {0, 0, 10});
  PlaceAndSet(2, {20, 0, 10});
  // Game time stands still from here on, so the flight can advance only by the step handed to
  // Tick.
  engine.SetTimeScale(0);
  // The starting tick has a zero step, which leaves the phase at exactly 0 and the sums below
  // exact.
  roam->Tick(Key([](FreeRoamInput& i) { i.space = true; }), 0.0f);
  EXPECT_EQ(roam->animationPhase, 0.0f);
  // 250 steps of 0.02 s make 5 s, half of the ten-second flight, so the phase is 0.5 and the
  // camera is halfway, at x = 10.
  for (int i = 0; i < 250; ++i) roam->Tick({}, 0.02f);
  EXPECT_NEAR(roam->animationPhase, 0.5f, 1e-4f);
  ExpectNear(Position(), Vector3(10, 0, 10), 1e-3f);

  roam->Tick(Key([](FreeRoamInput& i) { i.space = true; }), 0.02f);
  EXPECT_EQ(roam->animationPhase, 1.0f) << "Space stops the flight";
  // Taken after the stop, to show that a finished flight no longer moves the camera in later
  // ticks.
  const Vector3 stopped = Position();
  roam->Tick({}, 0.02f);
  ExpectNear(Position(), stopped);

  roam->Tick(Key([](FreeRoamInput& i) { i.space = true; }), 0.0f);
  // 600 steps make 12 s, two more than the flight lasts, so the camera must come to rest on key 2
  // and not run past it.
  for (int i = 0; i < 600; ++i) roam->Tick({}, 0.02f);
  EXPECT_GE(roam->animationPhase, 1.0f);
  ExpectNear(Position(), Vector3(20, 0, 10), 1e-3f);  // it ends on key 2
}

TEST_F(FreeRoam, WheelZoomsWithinItsRangeAndTheMiddleButtonResets) {
  root->AddComponent<MenuCameraEffects>().Initialize();
  StartFlying();
  ASSERT_NE(roam->cam, nullptr);
  struct Case {
    float scroll;
    bool middle;
    float fov;
    float nearClip;
  };
  // The rows run in turn on one camera, each from the zoom the last one left. The middle button's
  // return to 60 is what gives the final row its start: one notch divides 60 by 1.1. In each row
  // near clip times field of view is 3, as 0.6 × 5 and 0.025 × 120, so zooming in pushes the near
  // plane out.
  const Case cases[] = {
      {100.0f, false, 5.0f, 0.6f},
      {-100.0f, false, 120.0f, 0.025f},
      {0.0f, true, 60.0f, 0.05f},
      {1.0f, false, 60.0f / 1.1f, 0.055f},
  };
  for (const Case& c : cases) {
    roam->Tick(Key([&](FreeRoamInput& i) {
                 i.scroll = c.scroll;
                 i.middle = c.middle;
               }),
               0.02f);
    EXPECT_NEAR(roam->cam->FieldOfView(), c.fov, 1e-3f) << c.scroll;
    EXPECT_NEAR(roam->cam->NearClipPlane(), c.nearClip, 1e-4f) << c.scroll;
  }
}

TEST_F(FreeRoam, MouseLookStopsAt89Degrees) {
  StartFlying();
  // 100 units of mouse turn the view by 20 degrees, or 10 with shift held. By that rate -1000
  // would pitch it to 200 and 2000 to -400, so those two rows meet the limit of 89.
  struct Case {
    float mouseY;
    bool shift;
    float pitch;
  };
  // Positive pitch looks down; mouse up (positive y) raises the view.
  for (const Case c : {Case{-1000.0f, false, 89.0f}, Case{2000.0f, false, -89.0f}, Case{100.0f, false, -20.0f},
                       Case{-100.0f, true, 10.0f}}) {
    // Each row starts from a level view, so its pitch comes from its own input alone.
    roam->GetTransform().SetRotation(Quaternion::identity());
    roam->Tick(Key([&](FreeRoamInput& i) {
                 i.mouseY = c.mouseY;
                 i.shift = c.shift;
               }),
               0.02f);
    float pitch = roam->GetTransform().Rotation().EulerAngles().x;
    // Euler angles are read back from 0 to 360, so a view raised by 20 degrees may come as 340;
    // folding it gives -20.
    if (pitch > 180.0f) pitch -= 360.0f;
    EXPECT_NEAR(pitch, c.pitch, 1e-2f) << c.mouseY;
  }
  roam->GetTransform().SetRotation(Quaternion::identity());
  roam->Tick(Key([](FreeRoamInput& i) { i.mouseX = 100.0f; }), 0.02f);
  EXPECT_NEAR(roam->GetTransform().Rotation().EulerAngles().y, 20.0f, 1e-2f);
}

TEST_F(FreeRoam, TimeScaleKeysOnlyInALocalGame) {
  struct Case {
    const char* what;
    bool local;
    FreeRoamInput in;
    float before;
    float after;
  };
  FreeRoamInput f6, slow;
  f6.f6 = true;
  slow.slowMotion = true;
  // F6 stops any running time, slow motion included, and from a stop goes back to 1. The
  // slow-motion key gives 0.5 only from full speed; from 0.5 or 0 it goes to 1.
  const Case cases[] = {
      {"F6 pauses", true, f6, 1.0f, 0.0f},
      {"F6 resumes", true, f6, 0.0f, 1.0f},
      {"F6 from slow motion pauses", true, f6, 0.5f, 0.0f},
      {"Ctrl+Shift+T slows", true, slow, 1.0f, 0.5f},
      {"Ctrl+Shift+T back to 1", true, slow, 0.5f, 1.0f},
      {"Ctrl+Shift+T from a pause", true, slow, 0.0f, 1.0f},
      {"F6 in a hosted game", false, f6, 1.0f, 1.0f},
  };
  // Flight is never started here, and the level is not passed either: these keys work without it.
  for (const Case& c : cases) {
    NetGame::isLocal = c.local;
    engine.SetTimeScale(c.before);
    roam->Tick(c.in, 0.02f);
    EXPECT_EQ(engine.TimeScale(), c.after) << c.what;
  }
}

TEST_F(FreeRoam, F9WritesTheThumbnailOfOnesOwnUserLevel) {
  floppet_test::TempFolder data;
  // Sends the picture into the temporary folder. The last line of the test sets the root back, as
  // it is shared state.
  engine::StorageFolders::SetDataRoot(data.Path());
  auto renderer = engine::RenderSystem::CreateHeadless();
  // The engine belongs to the fixture and outlives this local renderer, so the renderer has to be
  // removed again before the test returns.
  engine.AddSystem(renderer.get());
  root->AddComponent<MenuCameraEffects>().Initialize();
  auto level = std::make_shared<WorkshopLevelMetadata>();
  // The part after "lvl:" becomes the folder under Workshop/Levels, where the picture is looked
  // for below.
  level->folder = "lvl:Mine";
  game->workshopLevel = level;
  const auto thumbnail = data.Path() / "Workshop" / "Levels" / "Mine" / "thumbnail.png";

  game->workshopLevelIsCustom = false;
  roam->Tick(Key([](FreeRoamInput& i) { i.f9 = true; }), 0.02f);
  EXPECT_FALSE(std::filesystem::exists(thumbnail)) << "someone else's level is left alone";

  game->workshopLevelIsCustom = true;
  StartFlying();
  roam->Tick(Key([](FreeRoamInput& i) { i.f9 = true; }), 0.02f);
  ASSERT_TRUE(std::filesystem::exists(thumbnail));
  std::ifstream file(thumbnail, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The starting size does not matter: loading the picture replaces it, so the size read below is
  // that of the file.
  auto picture = engine::Texture2D::Create(1, 1);
  ASSERT_TRUE(picture->LoadImage(bytes));
  EXPECT_EQ(picture->Width(), 1024);
  EXPECT_EQ(picture->Height(), 576);
  EXPECT_EQ(SubtitleManager::ProgressText(), "Thumbnail captured.");
  EXPECT_EQ(SubtitleManager::ProgressDismissTime(), 2.0f);
  EXPECT_EQ(ownCamera->TargetTexture(), nullptr) << "the camera draws to the screen again";
  engine.RemoveSystem(renderer.get());
  engine::StorageFolders::SetDataRoot(std::nullopt);
}

}  // namespace
