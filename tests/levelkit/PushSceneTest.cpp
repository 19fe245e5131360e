// The lever level: it loads from its scene file without errors, and pulling the lever (its joint
// driven as a figure's pull would turn it) snaps it open, the servo slides the door open, and the
// log swings. With a sound device (offline) and the game's sample library, the pull clicks once,
// the servo's motor sound loops while the door moves and ends with an end clip once it has
// arrived, and the door thuds at its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/Dependencies.h"
#include "core/level/IGame.h"
#include "engine/core/Log.h"
#include "engine/audio/AudioTypes.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneTypes.h"
#include "engine/scene/SceneFile.h"
#include "game/AppTypes.h"
#include "game/Game.h"
#include "game/level/LevelObjects.h"
#include "audio/AudioTypes.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "levelkit/AngleControls.h"
#include "levelkit/AngularJoint.h"
#include "levelkit/AutomaticDoors.h"
#include "levelkit/Gearbox.h"
#include "levelkit/LerpNodes.h"
#include "levelkit/NetSignal.h"
#include "levelkit/Button.h"
#include "levelkit/Lever.h"
#include "levelkit/LinearJoint.h"
#include "levelkit/ServoMotor.h"
#include "levelkit/figures/FigureHelpers.h"
#include "multiplayer/NetTypes.h"
#include "tests/audio/SceneSounds.h"
#include "tests/levelkit/LevelSceneFixture.h"
#include "tests/support/ExpectNear.h"
#include "tests/support/LevelHost.h"

using namespace FloppetAPI;
using namespace levelkit_test;

namespace {

class PushSceneTest : public LevelSceneFixture {
 protected:
  /// The component of the object `name` of the level.
  template <typename T>
  T& On(const char* name) {
    return LevelSceneFixture::On<T>(std::string("Push/") + name);
  }
  void Load() { LevelSceneFixture::Load("Push"); }
};

}  // namespace

TEST_F(PushSceneTest, PullingTheLeverOpensTheDoor) {
  Load();
  auto& handle = On<AngularJoint>("LeverHandle");
  auto& lever = On<Lever>("LeverHandle");
  auto& door = On<LinearJoint>("Door");
  auto& servo = On<ServoMotor>("Door");
  ASSERT_TRUE(handle.jointCreated() && door.jointCreated());
  EXPECT_EQ(servo.joint.Get(), &door);

  Steps(50);
  EXPECT_NEAR(door.GetValue(), 0, 0.02f) << "closed while the lever rests";
  EXPECT_EQ(lever.output.value, 0);

  // A figure's pull turns the handle past three quarters of its positive range; the lever then
  // springs itself to the end.
  handle.SetTarget(35);
  for (int i = 0; i < 100 && handle.GetTarget() != 40; ++i) Steps(1);
  EXPECT_FLOAT_EQ(handle.GetTarget(), 40) << "snapped to the positive end";
  Steps(400);
  EXPECT_NEAR(lever.output.value, 1, 0.05f);
  EXPECT_NEAR(door.GetValue(), 2, 0.05f) << "the door slid open to its end";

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

namespace {

// The same level heard through the game's own samples, from beside the lever.
class PushSceneSounds : public PushSceneTest {
 protected:
  /// One rendered frame: the physics step, the emitters' fades, the mix.
  void Frame() {
    engine.Frame(0.02f);
    ears.Listen();
  }
  audiotest::SceneSounds ears{engine, {7, 1.5f, -0.5f}};
};

}  // namespace

TEST_F(PushSceneSounds, PullingTheLeverClicksOnceAndTheServoLoopsUntilTheDoorArrives) {
  Load();
  auto& handle = On<AngularJoint>("LeverHandle");
  auto& door = On<LinearJoint>("Door");
  auto& servo = On<ServoMotor>("Door");
  for (int i = 0; i < 50; ++i) Frame();
  EXPECT_TRUE(ears.starts.empty()) << "a level at rest is silent: " << ears.starts.begin()->first;
  EXPECT_LT(ears.Loudness(), 1e-6);

  handle.SetTarget(35);  // a figure's pull; past three quarters the lever springs to its end
  int frame = 0, servoLoopFrames = 0, doorArrived = -1;
  double loudestWhileMoving = 0;
  for (; frame < 500; ++frame) {
    Frame();
    if (ears.Playing("motor-loop")) {
      ++servoLoopFrames;
      loudestWhileMoving = std::max(loudestWhileMoving, ears.Loudness());
    }
    if (doorArrived < 0 && door.GetValue() > 1.99f) doorArrived = frame;
  }
  ASSERT_GE(doorArrived, 0) << "the door never opened";
  EXPECT_EQ(ears.Starts("lever-"), 1) << "the pull clicks once";
  EXPECT_EQ(ears.Starts("leverSnap-"), 1) << "and knocks once as it springs into its end";
  EXPECT_EQ(ears.Starts("motor-start"), 1) << "the servo's motor sound starts once";
  EXPECT_GT(servoLoopFrames, 50) << "the motor loops while the door slides";
  EXPECT_GT(loudestWhileMoving, 1e-3) << "and the mix carries it";
  EXPECT_EQ(ears.Starts("motor-end"), 1) << "the motor winds down once";
  EXPECT_FALSE(ears.Playing("motor-loop")) << "no loop left once the door is open";
  EXPECT_EQ(servo.motor.value, 0);
  EXPECT_EQ(ears.Starts("door-"), 1) << "the door thuds at its end";
  EXPECT_EQ(ears.Starts("button"), 0);
}

TEST_F(PushSceneTest, BoothLampCrankAndCartWork) {
  Load();
  auto& doors = On<AutomaticDoorDual>("BoothDoors");
  auto& lampNode = On<LerpEmission>("ButtonLamp/ButtonLampGlass");
  auto& crank = On<ControlFromAngle>("Crank");
  auto& box = On<Gearbox>("GearLever");
  auto& sounds = On<GearboxAudio>("CartSounds");
  engine::Object* lift = engine.FindObject("Push/Lift");
  engine::Object* cart = engine.FindObject("Push/Cart");
  ASSERT_TRUE(lift && cart);
  ASSERT_TRUE(doors.leftDoor && doors.rightDoor);
  EXPECT_EQ(crank.GetAxis(), ControlFromAngle::Axis::Y);
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) engine.Frame(0.02f);
  };
  frames(20);
  EXPECT_NEAR(doors.MeasuredGap(), 0, 0.05f) << "the booth is shut while the push button is out";
  auto lampMaterial = On<engine::MeshRenderer>("ButtonLamp/ButtonLampGlass").SharedMaterial();
  ASSERT_TRUE(lampMaterial);
  EXPECT_EQ(lampMaterial->EmissionColor(), engine::Color::black());

  // The push button latched (its replicated signal on): the booth parts and the lamp glows past
  // white.
  On<NetSignal>("PushButton").output.SetValue(1);
  frames(2);
  EXPECT_EQ(lampMaterial->EmissionColor(), engine::Color(2, 1.6f, 0.8f, 1));
  frames(150);
  EXPECT_NEAR(doors.MeasuredGap(), 2, 0.1f);
  EXPECT_TRUE(lampNode.meshRenderer);

  // Turning the crank winds the lift up its curve.
  const float liftStart = lift->GetTransform().Position().y;
  auto* crankBody = crank.GetObject().GetComponent<engine::RigidBody>();
  for (int i = 0; i < 60; ++i) {
    crankBody->SetAngularVelocity({0, 4, 0});
    frames(1);
  }
  EXPECT_GT(crank.currentValue, 0.3f);
  EXPECT_GT(lift->GetTransform().Position().y, liftStart + 0.4f) << "the lift rose";

  // First gear drives the cart along the wall; the engine sound follows the gear.
  const float cartStart = cart->GetTransform().Position().x;
  box.gear = 1;
  frames(100);
  EXPECT_EQ(sounds.CurrentGear(), 1);
  EXPECT_GT(cart->GetTransform().Position().x, cartStart + 0.2f);
}
