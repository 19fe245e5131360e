// Sampling in the engine loop: once per rendered frame in menus, once per physics step in play,
// and a switch between the two that leaves no stale press behind.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Engine.h"

using namespace engine;

namespace {

class InputSystemTest : public testing::Test {
 protected:
  Engine engine;
  Input input{false};
  InputSystem system{engine, input};
};

}  // namespace

TEST_F(InputSystemTest, OneSamplePerFrameInMenusAndPerStepInPlay) {
  // Two frames each of two and a half physics steps of time: 2 and 3 steps.
  uint64_t before = input.Tick();
  engine.Frame(0.05f);
  engine.Frame(0.05f);
  EXPECT_EQ(input.Tick() - before, 2u) << "menus: one sample per frame";

  input.SetUpdateMode(InputUpdateMode::PhysicsStep);
  before = input.Tick();
  long long steps = engine.StepCount();
  engine.Frame(0.05f);
  engine.Frame(0.05f);
  EXPECT_EQ(input.Tick() - before, static_cast<uint64_t>(engine.StepCount() - steps));
  EXPECT_EQ(engine.StepCount() - steps, 5);
}

TEST_F(InputSystemTest, AKeySeenInTheFirstStepOfAFrameIsDownOnlyThere) {
  input.SetUpdateMode(InputUpdateMode::PhysicsStep);
  std::vector<bool> downs;
  struct Probe : Component {
    Input* input;
    std::vector<bool>* downs;
    void PhysicsTick() override { downs->push_back(input->GetKeyDown(KeyCode::Space)); }
  };
  Probe& p = engine.CreateObject("probe").AddComponent<Probe>();
  p.input = &input;
  p.downs = &downs;
  input.InjectKey(KeyCode::Space, true);
  engine.Frame(0.06f);  // three steps
  EXPECT_EQ(downs, (std::vector<bool>{true, false, false}));

  // A frame too short for a physics step keeps what arrived for the next step.
  downs.clear();
  input.InjectKey(KeyCode::Space, false);
  input.InjectKey(KeyCode::Space, true);
  engine.Frame(0.005f);
  EXPECT_TRUE(downs.empty());
  engine.Frame(0.02f);
  EXPECT_EQ(downs, std::vector<bool>{true});
}

TEST_F(InputSystemTest, FrameCodeAndStepCodeEachSeeAPressOnce) {
  // Frame code (developer keys) and step code (the pause key) both ask whether a key went down;
  // each must see a press exactly once whether a frame has no physics step or several.
  input.SetUpdateMode(InputUpdateMode::PhysicsStep);
  struct Probe : Component {
    Input* input;
    int frameDowns = 0, stepDowns = 0;
    void FrameTick() override { frameDowns += input->GetKeyDown(KeyCode::F8); }
    void PhysicsTick() override { stepDowns += input->GetKeyDown(KeyCode::F8); }
  };
  Probe& p = engine.CreateObject("probe").AddComponent<Probe>();
  p.input = &input;
  struct Case {
    const char* name;
    std::vector<float> frames;
  } cases[] = {
      {"fast frames without steps between", {0.008f, 0.008f, 0.008f, 0.008f}},
      {"slow frames with several steps", {0.05f, 0.05f}},
  };
  for (const Case& c : cases) {
    p.frameDowns = p.stepDowns = 0;
    input.InjectKey(KeyCode::F8, true);
    for (float dt : c.frames) engine.Frame(dt);
    input.InjectKey(KeyCode::F8, false);
    engine.Frame(0.02f);
    EXPECT_EQ(p.frameDowns, 1) << c.name;
    EXPECT_EQ(p.stepDowns, 1) << c.name;
  }
}

TEST_F(InputSystemTest, SwitchingModesClearsEdges) {
  InputActionSet set;
  InputAction& jump = set.CreateAction("Jump");
  jump.AddDefaultBinding(Binding::Key(KeyCode::Return));
  input.InjectKey(KeyCode::Return, true);
  input.SetUpdateMode(InputUpdateMode::PhysicsStep);
  EXPECT_TRUE(jump.IsPressed()) << "held keys stay held";
  EXPECT_FALSE(jump.WasPressed()) << "but the press before the switch is not a new one";
  EXPECT_FALSE(input.GetKeyDown(KeyCode::Return));
  EXPECT_EQ(input.UpdateMode(), InputUpdateMode::PhysicsStep);
}
