// The local player's share of each physics step: the device read into the input state (walk and
// jump dropped while the pause menu shows), holding taken from the figure, the state applied to
// the controls, the camera's smoothing advanced after the step, and the devices sampled per step
// only while the menus are closed and the keyboard is free.
#include <gtest/gtest.h>

#include "character/CameraController3.h"
#include "character/CharacterTypes.h"
#include "character/Floppet.h"
#include "character/FloppetHooks.h"
#include "character/LocalPlayer.h"
#include "character/PlayerActions.h"
#include "character/Ragdoll.h"
#include "core/MenuStates.h"
#include "core/save/SaveSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "multiplayer/NetGame.h"
#include "tests/character/PlayerWorld.h"
#include "tests/support/ExpectNear.h"

namespace {

class LocalPlayerTest : public testing::Test {
 protected:
  void SetUp() override {
    player_test::ResetPlayerWorld();
    player = LocalPlayer::Spawn();
    ASSERT_TRUE(player);
    pad = input.AttachDevice("Pad");
  }
  void TearDown() override { player_test::ResetPlayerWorld(); }
  engine::Input input{false};
  engine::Engine engine;
  std::shared_ptr<engine::InputDevice> pad;
  LocalPlayer* player = nullptr;
};

TEST_F(LocalPlayerTest, EachStepReadsTheDeviceAndAppliesItUnlessThePauseMenuShows) {
  pad->SetRawStick(engine::StickId::Left, {0, 1});
  pad->SetRawButton(engine::InputControlType::Action1, true);
  input.Update();
  engine.Step();
  EXPECT_FLOAT_EQ(player->inputState.walkForward, 1);
  EXPECT_TRUE(player->inputState.jump);
  EXPECT_TRUE(player->controls->jump);
  EXPECT_GT(player->controls->walkSpeed, 0);

  MenuStates::state = MenuSystemState::PauseMenu;
  engine.Step();
  EXPECT_FLOAT_EQ(player->inputState.walkForward, 0);
  EXPECT_FALSE(player->inputState.jump);
  EXPECT_FLOAT_EQ(player->controls->walkSpeed, 0);

  player->floppet->disableInput = true;
  MenuStates::state = MenuSystemState::Inactive;
  player->floppet->hasGrabbed = true;
  engine.Step();
  EXPECT_FLOAT_EQ(player->inputState.walkForward, 0) << "a figure with input disabled reads nothing";
  EXPECT_TRUE(player->controls->holding) << "holding comes from the figure";
}

// A game that opens behind the pause menu reads no device for its first steps: the figure it
// applies then stands as a fresh input has it, not played dead.
TEST_F(LocalPlayerTest, StepsThatReadNoDeviceFromTheStartDoNotPlayTheFigureDead) {
  MenuStates::state = MenuSystemState::PauseMenu;
  engine.Step();
  EXPECT_FALSE(player->inputState.playDead);
  EXPECT_FALSE(player->controls->unconscious);
}

TEST_F(LocalPlayerTest, TheCameraSmoothingAdvancesAfterEveryStep) {
  CameraController3& rig = *player->cameraController;
  CameraController3::SetSmoothing(0);
  engine.Frame(0.02f);
  const engine::Object& head = *player->floppet->ragdoll->partHead.transform;
  floppet_test::ExpectNear(rig.fixedupdateSmooth, head.GetTransform().Position(), 1e-4f);
  CameraController3::ResetStatics();
}

TEST_F(LocalPlayerTest, AScrolledFigureTakesItsCameraAlong) {
  engine.Frame(0.02f);
  CameraController3& rig = *player->cameraController;
  const engine::Vector3 before = rig.GetTransform().Position();
  player->floppet->Scroll({0, 0, 40});
  floppet_test::ExpectNear(rig.GetTransform().Position(), before + engine::Vector3{0, 0, 40}, 1e-3f);
}

TEST_F(LocalPlayerTest, DevicesAreSampledPerStepOnlyInPlay) {
  struct Case {
    MenuSystemState menu;
    KeyboardState keyboard;
    engine::InputUpdateMode mode;
  };
  const Case cases[] = {
      {MenuSystemState::Inactive, KeyboardState::None, engine::InputUpdateMode::PhysicsStep},
      {MenuSystemState::PauseMenu, KeyboardState::None, engine::InputUpdateMode::Frame},
      {MenuSystemState::MainMenu, KeyboardState::None, engine::InputUpdateMode::Frame},
      {MenuSystemState::Inactive, KeyboardState::Shell, engine::InputUpdateMode::Frame},
      {MenuSystemState::Inactive, KeyboardState::None, engine::InputUpdateMode::PhysicsStep},
  };
  for (const Case& c : cases) {
    MenuStates::state = c.menu;
    MenuStates::keyboardState = c.keyboard;
    engine.Frame(0.02f);
    EXPECT_EQ(input.UpdateMode(), c.mode) << static_cast<int>(c.menu) << " " << static_cast<int>(c.keyboard);
  }
}

}  // namespace
