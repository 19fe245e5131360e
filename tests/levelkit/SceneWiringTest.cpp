// A level's nodes and links loaded from a scene file: a change at the head of the chain reaches
// its end in the phase each node's priority allows.
#include <gtest/gtest.h>

#include "levelkit/MathNodes.h"
#include "levelkit/TimingNodes.h"
#include "tests/levelkit/LevelKitFixture.h"

using namespace FloppetAPI;
using namespace levelkit_test;

namespace {

// Source -> Adder (+0.5 from an unlinked input's initial value) -> Gate (> 1) -> Holder (Frame,
// 0.5 s) -> Out (negate, stored as a PhysicsStep node).
const char* kLevel = R"({"objects": [
  {"name": "Source", "components": [{"type": "FloppetAPI::SignalMathNegate", "id": 1}]},
  {"name": "Adder", "components": [{"type": "FloppetAPI::SignalMathAdd", "id": 2, "fields": {
     "in1": {"connectedNode": {"component": 1}, "connectedSocket": "output"},
     "in2": {"initialValue": 0.5}}}]},
  {"name": "Gate", "components": [{"type": "FloppetAPI::SignalMathThreshold", "id": 3, "fields": {"treshold": 1,
     "input": {"connectedNode": {"component": 2}, "connectedSocket": "output"}}}]},
  {"name": "Holder", "components": [{"type": "FloppetAPI::SignalHold", "id": 4, "fields": {"delay": 0.5,
     "input": {"connectedNode": {"component": 3}, "connectedSocket": "output"}}}]},
  {"name": "Out", "components": [{"type": "FloppetAPI::SignalMathNegate", "id": 5, "fields": {"priority": "PhysicsStep",
     "input": {"connectedNode": {"component": 4}, "connectedSocket": "output"}}}]}
]})";

class SceneWiringTest : public LevelKitFixture {
 protected:
  template <typename T>
  T& Find(const char* name) {
    engine::Object* o = engine.FindObject(name);
    EXPECT_NE(o, nullptr) << name;
    T* c = o ? o->GetComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr) << name;
    return *c;
  }
};

}  // namespace

TEST_F(SceneWiringTest, AChangePropagatesToTheEndOfTheChainInItsPhase) {
  engine::LogCapture cap;
  // As the level runner does: open the bracket, load, close it after the objects are reset.
  SignalManager::BeginReset();
  ASSERT_EQ(engine::SceneFile::Load(kLevel, "level.json").size(), 5u);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error), 0u);
  SignalManager::EndReset();

  auto& source = Find<SignalMathNegate>("Source");
  auto& adder = Find<SignalMathAdd>("Adder");
  auto& gate = Find<SignalMathThreshold>("Gate");
  auto& holder = Find<SignalHold>("Holder");
  auto& out = Find<SignalMathNegate>("Out");
  EXPECT_EQ(out.priority, NodePriority::PhysicsStep);
  EXPECT_FLOAT_EQ(adder.output.value, 0.5f) << "the reset gave the unlinked input its initial value and ran the node";
  EXPECT_FLOAT_EQ(gate.output.value, 0);
  engine.Frame(0.0f);  // leaves the frame phase the reset ended in

  source.output.SetValue(1);
  EXPECT_FLOAT_EQ(adder.output.value, 1.5f) << "Signal nodes run inside the SetValue";
  EXPECT_FLOAT_EQ(gate.output.value, 1);
  EXPECT_FLOAT_EQ(holder.output.value, 0) << "the Frame node waits for the frame";
  engine.Step();
  EXPECT_FLOAT_EQ(holder.output.value, 0) << "a physics step does not run Frame nodes";
  engine.Frame(0.0f);
  EXPECT_FLOAT_EQ(holder.output.value, 1);
  EXPECT_FLOAT_EQ(out.output.value, -1) << "in the frame phase the PhysicsStep node runs at once";

  // Off again: the hold starts its 0.5 s in the frame it runs (the scheduler's object was made
  // before the level's, so its frame hook runs first) and counts down 0.25 s per frame.
  source.output.SetValue(0);
  engine.Frame(0.0f);
  EXPECT_FLOAT_EQ(out.output.value, -1);
  engine.Frame(0.0f);
  EXPECT_FLOAT_EQ(holder.output.value, 0);
  EXPECT_FLOAT_EQ(out.output.value, 0);
}

TEST_F(SceneWiringTest, LinksSurviveSavingAndLoadingAgain) {
  auto roots = engine::SceneFile::Load(kLevel, "level.json");
  std::string saved = engine::SceneFile::Save(roots);
  EXPECT_NE(saved.find("\"connectedSocket\": \"output\""), std::string::npos) << saved;
  engine.ReplaceScene("Again");
  engine::LogCapture cap;
  ASSERT_EQ(engine::SceneFile::Load(saved, "saved.json").size(), 5u);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error), 0u);
  auto& gate = Find<SignalMathThreshold>("Gate");
  EXPECT_EQ(gate.input.GetConnectedOutput(), &Find<SignalMathAdd>("Adder").output);
  EXPECT_FLOAT_EQ(Find<SignalMathAdd>("Adder").in2.initialValue, 0.5f);
}

namespace {

/// Resets the level from a hook, as the level runner does once the scene is in.
struct LevelRunner : engine::Component {
  void OnFirstFrame() override {
    SignalManager::BeginReset();
    SignalManager::EndReset();
  }
};

}  // namespace

TEST_F(SceneWiringTest, ACycleInASceneFileIsStoppedAndTheGameGoesOn) {
  const char* cycle = R"({"objects": [
    {"name": "A", "components": [{"type": "FloppetAPI::SignalMathAdd", "fields": {
       "in1": {"connectedNode": {"component": 2}, "connectedSocket": "output"}, "in2": {"initialValue": 0.5}}, "id": 1}]},
    {"name": "B", "components": [{"type": "FloppetAPI::SignalMathAdd", "id": 2, "fields": {
       "in1": {"connectedNode": {"component": 1}, "connectedSocket": "output"}, "in2": {"initialValue": 0.5}}}]},
    {"name": "Src", "components": [{"type": "FloppetAPI::SignalMathNegate", "id": 4}]},
    {"name": "Calm", "components": [{"type": "FloppetAPI::SignalMathNegate", "id": 3, "fields": {
       "input": {"connectedNode": {"component": 4}, "connectedSocket": "output"}}}]}
  ]})";
  OutsideReset();
  ASSERT_EQ(engine::SceneFile::Load(cycle, "cycle.json").size(), 4u);
  engine.CreateObject("Runner").AddComponent<LevelRunner>();
  engine::LogCapture cap;
  EXPECT_NO_THROW(engine.Frame(kFrame));
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "Infinite loop in Signal chain: stopped the nodes"));
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "'A'"));
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "'B'"));
  auto& a = Find<SignalMathAdd>("A");
  auto& calm = Find<SignalMathNegate>("Calm");
  EXPECT_TRUE(a.signalStopped);
  EXPECT_FALSE(calm.signalStopped) << "only the runaway chain is stopped";
  // The rest of the level still reacts.
  Find<SignalMathNegate>("Src").output.SetValue(-2);
  for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(engine.Frame(kFrame));
  EXPECT_FLOAT_EQ(calm.output.value, 2);
}
