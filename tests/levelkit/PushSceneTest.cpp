// The lever level: it loads from its scene file without errors, and pulling the lever (its joint
// driven as a figure's pull would turn it) snaps it open, the servo slides the door open with
// its motor sound running while it moves, and the log swings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/Dependencies.h"
#include "core/level/IGame.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneFile.h"
#include "game/AppTypes.h"
#include "game/Game.h"
#include "game/level/LevelObjects.h"
#include "levelkit/AngularJoint.h"
#include "levelkit/Button.h"
#include "levelkit/Lever.h"
#include "levelkit/LinearJoint.h"
#include "levelkit/ServoMotor.h"
#include "levelkit/SoundSeam.h"
#include "levelkit/figures/FigureHelpers.h"
#include "multiplayer/NetTypes.h"
#include "tests/levelkit/JointFixture.h"
#include "tests/support/ExpectNear.h"
#include "tests/support/LevelHost.h"

using namespace FloppetAPI;
using namespace levelkit_test;

namespace {

class PushSceneTest : public JointFixture {
 protected:
  void SetUp() override {
    JointFixture::SetUp();
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();  // the level's meshes and daylight
    RegisterAppTypes();
    RegisterLevelKitFigureTypes();
    Multiplayer::RegisterReplicationTypes();  // the level's scope and its identities
    engine.AddSystem(renderer.get());
    // Both outlive the scene load, as the game's root does.
    engine::Object& host = engine.CreateObject("LevelHost");
    engine.DontDestroyOnLoad(host);
    host.AddComponent<floppet_test::LevelHost>().Initialize();
    // A game root exists (never started): the level does not boot a game of its own.
    engine::Object& root = engine.CreateObject("GameRoot");
    root.SetActive(false);
    engine.DontDestroyOnLoad(root);
    root.AddComponent<Game>();
  }
  void TearDown() override {
    engine.RemoveSystem(renderer.get());
    JointFixture::TearDown();
  }
  std::unique_ptr<engine::RenderSystem> renderer = engine::RenderSystem::CreateHeadless();
  template <typename T>
  T& On(const char* name) {
    engine::Object* o = engine.FindObject(std::string("Push/") + name);
    T* c = o ? o->GetComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr) << name;
    return *c;
  }
  void Load() {
    engine::LogCapture cap;
    ASSERT_TRUE(engine::SceneFile::LoadScene("Push"));
    for (const engine::LogEntry& e : cap.Entries())
      if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.text;
    // As the level runner does after a load.
    SignalManager::BeginReset();
    SignalManager::EndReset();
  }
};

}  // namespace

TEST_F(PushSceneTest, PullingTheLeverOpensTheDoor) {
  Load();
  auto& handle = On<AngularJoint>("LeverHandle");
  auto& lever = On<Lever>("LeverHandle");
  auto& door = On<LinearJoint>("Door");
  auto& servo = On<ServoMotor>("Door");
  auto& motorSound = On<SoundSeam>("DoorMotorSound");
  auto& click = On<SoundSeam>("LeverClick");
  ASSERT_TRUE(handle.jointCreated() && door.jointCreated());
  EXPECT_EQ(servo.joint.Get(), &door);

  Steps(50);
  EXPECT_NEAR(door.GetValue(), 0, 0.02f) << "closed while the lever rests";
  EXPECT_EQ(lever.output.value, 0);
  EXPECT_TRUE(motorSound.calls.empty());

  // A figure's pull turns the handle past three quarters of its positive range; the lever then
  // springs itself to the end.
  handle.SetTarget(35);
  for (int i = 0; i < 100 && handle.GetTarget() != 40; ++i) Steps(1);
  EXPECT_FLOAT_EQ(handle.GetTarget(), 40) << "snapped to the positive end";
  float opened = 0;
  bool playedWhileMoving = false;
  for (int i = 0; i < 400; ++i) {
    Steps(1);
    opened = door.GetValue();
    playedWhileMoving = playedWhileMoving || (motorSound.isPlaying && opened > 0.2f && opened < 1.8f);
  }
  EXPECT_NEAR(lever.output.value, 1, 0.05f);
  EXPECT_NEAR(opened, 2, 0.05f) << "the door slid open to its end";
  EXPECT_TRUE(playedWhileMoving);
  EXPECT_FALSE(motorSound.isPlaying) << "the motor sound stops once the door arrived";
  ASSERT_GE(motorSound.calls.size(), 2u);
  EXPECT_EQ(motorSound.calls.front(), "Play");
  EXPECT_TRUE(std::find(motorSound.calls.begin(), motorSound.calls.end(), "Stop") != motorSound.calls.end());
  EXPECT_TRUE(click.isPlaying) << "the lever's signal is on";

  // A level reset closes it again: the lever's output returns to 0, and so the servo's goal.
  SignalManager::BeginReset();
  SignalManager::EndReset();
  EXPECT_NEAR(door.GetValue(), 0, 0.02f);
}

TEST_F(PushSceneTest, ButtonsRestOutAndTheLogSwings) {
  Load();
  auto& pushed = On<Button>("PushButton");
  auto& grabbed = On<Button>("GrabButton");
  Steps(26);
  EXPECT_LT(pushed.NormalizedOffset(), 0.25f);
  EXPECT_LT(grabbed.NormalizedOffset(), 0.25f);
  EXPECT_EQ(pushed.value.value, 0);
  engine::Object* log = engine.FindObject("Push/SwingingLog");
  ASSERT_NE(log, nullptr);
  floppet_test::ExpectNear(log->GetTransform().Rotation(), engine::Quaternion::AngleAxis(30, engine::Vector3::forward()), 1e-3f);
  std::vector<int> numbers;
  for (Checkpoint* c : engine.FindObjectsOfType<Checkpoint>()) numbers.push_back(c->number);
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2}));
}
