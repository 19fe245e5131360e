// Timing nodes against the fake clock (frames of 0.25 s, steps of 0.125 s): one table of cases,
// then the priorities they take and the smoothing's jump inside a reset.
#include <gtest/gtest.h>

#include "levelkit/TimingNodes.h"
#include "tests/levelkit/NodeCases.h"

using namespace FloppetAPI;
using namespace levelkit_test;

namespace {

// Drives the timing nodes from a fixture that starts outside a reset, because inside one a node
// may finish its work at once instead of waiting for the clock. The table feeds inputs and clock
// ticks to one node type per case and compares its sockets after each step, with the state carried
// over from step to step. The two tests after it build nodes by hand to look at their priorities
// and at the smoothing's phase.
class TimingNodesTest : public LevelKitFixture {
 protected:
  void SetUp() override {
    // The base has to be set up before OutsideReset settles the reset state. The last test depends
    // on that state: its first Process must leave the output at 0.
    LevelKitFixture::SetUp();
    OutsideReset();
  }
};

// Fills only the first two members and leaves the rest at their defaults, so the expectations
// apply before any clock tick: a hold is already on, while linear smoothing still shows 0.
CaseStep Set(std::vector<std::pair<std::string, float>> set, std::vector<std::pair<std::string, float>> expect) {
  return {std::move(set), std::move(expect)};
}
// With a delay of 0.5 a hold is still on after one frame of 0.25 s and off after the second.
// Linear smoothing shows 0.25, then 0.75 after two more frames, and five further frames stop at 1
// instead of running on to 2.
CaseStep Frames(int n, std::vector<std::pair<std::string, float>> expect) { return {{}, std::move(expect), n, 0, false, false}; }
// Fifteen steps of 0.125 s bring a timer to 1.875 and the sixteenth to a maxValue of 2. Eighths
// are exact in a float, so the sums do not drift and a limit is met on the expected step.
CaseStep Steps(int n, std::vector<std::pair<std::string, float>> expect) { return {{}, std::move(expect), 0, n, false, false}; }
// The timer stored with output 1 is at 2 after eight steps, returns to 1 here, not to 0, and shows
// 1.125 one step later.
CaseStep Reset(std::vector<std::pair<std::string, float>> expect) { return {{}, std::move(expect), 0, 0, true}; }

}  // namespace

TEST_F(TimingNodesTest, TableOfCases) {
  const char* hold = "FloppetAPI::SignalHold";
  const char* smooth = "FloppetAPI::SignalSmooth";
  const char* timer = "FloppetAPI::SignalTime";
  const char* acc = "FloppetAPI::SignalAccumulate";
  const char* wave = "FloppetAPI::NodeScriptWaveOutput1";
  // An empty expectation list marks a step that only prepares the next one. In the eased case the
  // phase moves by at most 2 * 0.25 = 0.5 per frame: it reaches 0.5, then falls to the new input
  // 0.25, where the eased output is 2 * 0.25 * 0.25 = 0.125. In the saw-tooth case the fourth step
  // reaches 0.5 and wraps to 0 with the flag raised; the flag is still up at 0.125 and down at
  // 0.25.
  const NodeCase cases[] = {
      {"hold: on at once, off a delay after the input went off", hold, R"({"delay": 0.5})",
       {Set({{"input", 1}}, {{"output", 1}}), Set({{"input", 0}}, {{"output", 1}}), Frames(1, {{"output", 1}}), Frames(1, {{"output", 0}})}},
      {"hold: -0.6 counts as on", hold, R"({"delay": 0.25})", {Set({{"input", -0.6f}}, {{"output", 1}})}},
      {"hold: the input back on during the delay cancels it", hold, R"({"delay": 0.5})",
       {Set({{"input", 1}}, {}), Set({{"input", 0}}, {}), Frames(1, {{"output", 1}}), Set({{"input", 1}}, {}), Frames(4, {{"output", 1}})}},
      {"hold: an output stored as 1 with the input off falls after the delay", hold,
       R"({"delay": 0.75, "output": {"value": 1}})", {Set({}, {{"output", 1}}), Frames(2, {{"output", 1}}), Frames(1, {{"output", 0}})}},
      {"smooth, linear: maxSpeed per second", smooth, R"({"ease": false})",
       {Set({{"input", 1}}, {{"output", 0}}), Frames(1, {{"output", 0.25f}}), Frames(2, {{"output", 0.75f}}), Frames(5, {{"output", 1}})}},
      {"smooth, eased in and out", smooth, R"({"maxSpeed": 2})",
       {Set({{"input", 1}}, {}), Frames(1, {{"output", 0.5f}}), Set({{"input", 0.25f}}, {}), Frames(1, {{"output", 0.125f}})}},
      {"smooth starts at the stored input", smooth, R"({"ease": false, "input": {"value": 0.5}})", {Frames(1, {{"output", 0.5f}})}},
      {"time runs free by default and never stops", timer, "{}",
       {Steps(4, {{"output", 0.5f}, {"maxValueReached", 0}}), Steps(20, {{"output", 3}})}},
      {"time climbs to its max and stays", timer, R"({"maxValue": 2})",
       {Steps(15, {{"output", 1.875f}, {"maxValueReached", 0}}), Steps(1, {{"output", 2}, {"maxValueReached", 1}}),
        Steps(10, {{"output", 2}, {"maxValueReached", 1}})}},
      {"time saw-tooths with resetAtMaxValue, flag held for holdTime", timer, R"({"maxValue": 0.5, "resetAtMaxValue": true})",
       {Steps(3, {{"output", 0.375f}, {"maxValueReached", 0}}), Steps(1, {{"output", 0}, {"maxValueReached", 1}}),
        Steps(1, {{"output", 0.125f}, {"maxValueReached", 1}}), Steps(1, {{"output", 0.25f}, {"maxValueReached", 0}})}},
      {"time started by a rising input, cleared when it falls", timer, R"({"startTimerOnSignal": true, "resetTimerOnSignalOff": true})",
       {Steps(3, {{"output", 0}}), Set({{"input", 1}}, {}), Steps(2, {{"output", 0.25f}}), Set({{"input", 0}}, {{"output", 0}}),
        Steps(2, {{"output", 0}}), Set({{"input", 1}}, {}), Steps(1, {{"output", 0.125f}})}},
      {"time with startTimerOnSignal stops again at its max", timer, R"({"startTimerOnSignal": true, "maxValue": 0.25, "resetAtMaxValue": true})",
       {Set({{"input", 1}}, {}), Steps(2, {{"output", 0}, {"maxValueReached", 1}}), Steps(3, {{"output", 0}, {"maxValueReached", 1}})}},
      {"time started by a rising input saw-tooths once per rise with resetAtMaxValue", timer,
       R"({"startTimerOnSignal": true, "maxValue": 0.375, "resetAtMaxValue": true})",
       {Steps(2, {{"output", 0}, {"maxValueReached", 0}}), Set({{"input", 1}}, {}),
        Steps(2, {{"output", 0.25f}, {"maxValueReached", 0}}), Steps(1, {{"output", 0}, {"maxValueReached", 1}}),
        Steps(2, {{"output", 0}, {"maxValueReached", 1}}), Set({{"input", 0.75f}}, {}),
        Steps(1, {{"output", 0}, {"maxValueReached", 1}}), Set({{"input", 0}}, {}), Set({{"input", 1}}, {}),
        Steps(1, {{"output", 0.125f}, {"maxValueReached", 0}}), Steps(2, {{"output", 0}, {"maxValueReached", 1}})}},
      {"time reset returns to the output it had when activated", timer, R"({"output": {"value": 1}, "maxValue": 4})",
       {Steps(8, {{"output", 2}}), Reset({{"output", 1}, {"maxValueReached", 0}}), Steps(1, {{"output", 1.125f}})}},
      {"accumulate reaches its max after a second and stays", acc, "{}",
       {Set({{"input", 1}}, {{"output", 0}}), Steps(4, {{"output", 0.5f}}), Steps(4, {{"output", 1}}), Steps(4, {{"output", 1}})}},
      {"accumulate down to its min", acc, R"({"countPerSecond": 2})", {Set({{"input", -1}}, {}), Steps(4, {{"output", -1}}), Steps(3, {{"output", -1}})}},
      {"accumulate unclamped", acc, R"({"clampMax": false})", {Set({{"input", 2}}, {}), Steps(8, {{"output", 2}})}},
      {"wave: silent until outputValue reaches 0.5, then plays the curve", wave, R"({"animationCurve": [[0, 0, 1, 1], [1, 1, 1, 1]]})",
       {Frames(2, {{"curveValue", 0}}), Set({{"outputValue", 0.49f}}, {}), Frames(1, {{"curveValue", 0}}), Set({{"outputValue", 0.5f}}, {}),
        Frames(1, {{"curveValue", 0.25f}}), Set({{"outputValue", 0}}, {}), Frames(1, {{"curveValue", 0.5f}}), Frames(4, {{"curveValue", 1}})}},
      {"wave: alwaysOuput plays from the start", wave, R"({"alwaysOuput": true, "animationCurve": [[0, 2], [1, 2]]})",
       {Frames(1, {{"curveValue", 2}})}},
  };
  for (const NodeCase& c : cases) RunCase(c);
}

TEST_F(TimingNodesTest, HoldAndSmoothWaitInTheFrameQueue) {
  auto& hold = Make<SignalHold>("H");
  auto& smooth = Make<SignalSmooth>("S");
  auto& time = Make<SignalTime>("T");
  // The casts give the braced list one element type; three different pointer types would not
  // deduce.
  for (Node* n : {static_cast<Node*>(&hold), static_cast<Node*>(&smooth), static_cast<Node*>(&time)}) Activate(*n);
  EXPECT_EQ(hold.priority, NodePriority::Frame);
  EXPECT_EQ(smooth.priority, NodePriority::Frame);
  EXPECT_EQ(time.priority, NodePriority::Signal);
  // This node is fresh and keeps the default maxValue of 0, which is no limit: the free-running
  // case in the table climbs to 3 with it.
  EXPECT_EQ(Make<SignalTime>("T").Title(), "Time: Max 0");
}

TEST_F(TimingNodesTest, SmoothJumpsToItsEndOnlyInsideAReset) {
  auto& s = Make<SignalSmooth>("S");
  // Without easing the output equals the phase, so both can be compared with the input below.
  s.ease = false;
  Activate(s);
  // Set after Activate on purpose: smoothing starts at the input stored at activation, so an
  // earlier 0.75 would already be the output and the check for 0 would fail.
  s.input.value = 0.75f;
  s.Process();
  EXPECT_FLOAT_EQ(s.output.value, 0) << "outside a reset Process leaves the work to the frame";
  // The flag is a static of SignalManager, not a setting of this node. With it on, the same
  // Process call covers the whole way to 0.75 without a frame passing.
  SignalManager::skipTransitions = true;
  s.Process();
  EXPECT_FLOAT_EQ(s.phase, 0.75f);
  EXPECT_FLOAT_EQ(s.output.value, 0.75f);
}
