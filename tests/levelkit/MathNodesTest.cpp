// Maths nodes: one table of cases over every function and operator, then the things a table
// cannot show (build-time output, update order of paired outputs, the per-frame constant, titles).
#include <gtest/gtest.h>

#include "levelkit/MathNodes.h"
#include "tests/levelkit/NodeCases.h"

using namespace FloppetAPI;
using namespace levelkit_test;

namespace {

// Adds nothing to the base fixture; the table and the separate tests share it for making nodes and
// running frames.
class MathNodesTest : public LevelKitFixture {};

// One step for a node with a single input and a single output.
CaseStep In(float x, float out) { return {{{"input", x}}, {{"output", out}}}; }
// The same for the operators that take two inputs.
CaseStep In2(float a, float b, float out) { return {{{"in1", a}, {"in2", b}}, {{"output", out}}}; }
// For nodes with paired outputs: the inverted output is always expected to be 1 minus the main
// one, so each comparison row checks both.
CaseStep Pair(float a, float b, float out) { return {{{"in1", a}, {"in2", b}}, {{"output", out}, {"invertedOutput", 1 - out}}}; }

// One comparison row with a single step. Despite its name, op is the whole JSON object of fields
// and not just the operator.
NodeCase Compare(const char* what, const char* op, float a, float b, float r) {
  return {what, "FloppetAPI::SignalMathCompare", op, {Pair(a, b, r)}};
}

}  // namespace

// Stateless nodes need one step per sample. The division rows are the exception: their steps build
// on each other, since a zero divisor leaves the last output standing, first the stored 7 and
// later the 2 from 6 / 3.
TEST_F(MathNodesTest, TableOfCases) {
  // Some rows worked out: fract subtracts the floor, so -1.25 + 2 = 0.75; inverse lerp of 3 in
  // 2..4 is (3 - 2) / 2 = 0.5. Approximate equality scales with the values: at 1000 a millionth
  // allows about 0.001, so 0.0001 passes, while at 1 a difference of 0.00001 is too much, and near
  // 0 almost nothing is allowed. Binary invert compares the signed value, so unlike in the logic
  // nodes -0.7 is off.
  const NodeCase cases[] = {
      {"abs", "FloppetAPI::SignalMathAbs", "{}", {In(-2, 2), In(3, 3), In(-0.0f, 0)}},
      {"fract floors toward minus infinity", "FloppetAPI::SignalMathFract", "{}", {In(2.75f, 0.75f), In(-1.25f, 0.75f), In(3, 0)}},
      {"inverse lerp clamps", "FloppetAPI::SignalMathInverseLerp", R"({"from": 2, "to": 4})", {In(3, 0.5f), In(5, 1), In(0, 0)}},
      {"inverse lerp of an empty range is 0", "FloppetAPI::SignalMathInverseLerp", R"({"from": 1, "to": 1})", {In(1, 0), In(2, 0)}},
      {"binary invert tests x < 0.5, so -0.7 is off", "FloppetAPI::SignalMathInvert", "{}", {In(-0.7f, 1), In(0.5f, 0), In(0.49f, 1), In(1, 0)}},
      {"analogue invert", "FloppetAPI::SignalMathInvert", R"({"binaryOutput": false})", {In(0.25f, 0.75f), In(2, -1)}},
      {"lerp clamps its input", "FloppetAPI::SignalMathLerp", R"({"from": 2, "to": 4})", {In(0.5f, 3), In(2, 4), In(-1, 2)}},
      {"sin: one period per unit", "FloppetAPI::SignalMathSin", "{}", {In(0.25f, 1), In(0.75f, -1), In(0, 0)}},
      {"threshold is strict", "FloppetAPI::SignalMathThreshold", R"({"treshold": 0.5})", {In(0.5f, 0), In(0.51f, 1), In(-1, 0)}},
      {"add", "FloppetAPI::SignalMathAdd", "{}", {In2(1, 2, 3), In2(-1, 0.5f, -0.5f)}},
      {"mul", "FloppetAPI::SignalMathMul", "{}", {In2(3, -2, -6), In2(0.5f, 0.5f, 0.25f)}},
      {"div by zero keeps the last output", "FloppetAPI::SignalMathDiv", R"({"output": {"value": 7}})", {In2(1, 0, 7), In2(6, 3, 2), In2(5, 0, 2)}},
      {"negate", "FloppetAPI::SignalMathNegate", "{}", {In(2, -2), In(-0.5f, 0.5f)}},
      {"clamp", "FloppetAPI::SignalMathClamp", "{}", {In(-1, 0), In(2, 1), In(0.5f, 0.5f)}},
      {"clamp to a set range", "FloppetAPI::SignalMathClamp", R"({"min": -2, "max": 3})", {In(-5, -2), In(5, 3), In(1, 1)}},
      Compare("equal exact", R"({"operation": "EqualExact"})", 1, 1, 1),
      Compare("equal exact misses a tiny difference", R"({"operation": "EqualExact"})", 1, 1.0000001f, 0),
      Compare("equal approx within a millionth", R"({"operation": "EqualApprox"})", 1000, 1000.0001f, 1),
      Compare("equal approx outside a millionth", R"({"operation": "EqualApprox"})", 1, 1.00001f, 0),
      Compare("equal approx near zero: only equal values", R"({"operation": "EqualApprox"})", 0, 1e-30f, 0),
      Compare("not equal exact", R"({"operation": "NotEqualExact"})", 1, 2, 1),
      Compare("not equal approx", R"({"operation": "NotEqualApprox"})", 1000, 1000.0001f, 0),
      Compare("less than", R"({"operation": "LessThan"})", 1, 1, 0),
      Compare("greater than", R"({"operation": "GreaterThan"})", 2, 1, 1),
      Compare("less or equal", R"({"operation": "LessThanOrEqual"})", 1, 1, 1),
      Compare("greater or equal", R"({"operation": "GreaterThanOrEqual"})", 0, 1, 0),
      Compare("the loader refuses an operation outside the list: EqualExact stays", R"({"operation": 9})", 1, 1, 1),
      {"in range, default 0.5..0.5", "FloppetAPI::SignalMathInRange", "{}",
       {{{{"input", 0.5f}}, {{"output", 1}, {"invertedOutput", 0}}}, {{{"input", 0.6f}}, {{"output", 0}, {"invertedOutput", 1}}}}},
      {"in range is inclusive", "FloppetAPI::SignalMathInRange", R"({"rangeLow": -1, "rangeHigh": 1})",
       {{{{"input", -1}}, {{"output", 1}}}, {{{"input", 1}}, {{"output", 1}}}, {{{"input", 1.01f}}, {{"output", 0}}}}},
  };
  for (const NodeCase& c : cases) RunCase(c);
}

// No frame and no Process() call follows the load, so the 3 must already have been computed from
// the stored input of -3 while the node was being built.
TEST_F(MathNodesTest, FunctionsHoldTheirResultFromTheMomentTheyAreBuilt) {
  auto roots = engine::SceneFile::Load(
      R"({"objects": [{"name": "A", "components": [{"type": "FloppetAPI::SignalMathAbs", "fields": {"input": {"value": -3}}}]}]})", "a.json");
  // Stops the test before roots[0] is used if nothing was loaded.
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_FLOAT_EQ(roots[0]->GetComponent<SignalMathAbs>()->output.value, 3);
}

// Listeners of the two outputs run one after the other, so between the calls both outputs can be
// on at once. Graphs may come to depend on the order, and this test fixes it.
TEST_F(MathNodesTest, PairedOutputsChangeOutputFirst) {
  auto& cmp = Make<SignalMathCompare>("Cmp");
  Activate(cmp);
  // Both outputs are set to the "not equal" state first, so that the comparison of 2 with 2
  // changes each of them and each listener is called once.
  cmp.output.value = 0;
  cmp.invertedOutput.value = 1;
  std::vector<std::string> seen;
  cmp.output.onValueChanged.Subscribe([&](float v) { seen.push_back("output " + std::to_string(static_cast<int>(v))); });
  cmp.invertedOutput.onValueChanged.Subscribe([&](float v) { seen.push_back("inverted " + std::to_string(static_cast<int>(v))); });
  cmp.in1.value = 2;
  cmp.in2.value = 2;
  cmp.Process();
  EXPECT_EQ(seen, (std::vector<std::string>{"output 1", "inverted 0"}));
}

// The node writes its settings to the outputs in each frame, so a value written from outside lasts
// until the next one.
TEST_F(MathNodesTest, ConstantSetsItsOutputsEveryFrame) {
  auto& k = Make<SignalMathConstant>("K");
  k.outputValue0 = 1;
  k.outputValue3 = -2;
  Activate(k);
  int notified = 0;
  k.output0.onValueChanged.Subscribe([&](float) { ++notified; });
  engine.Frame(0.02f);
  EXPECT_FLOAT_EQ(k.output0.value, 1);
  EXPECT_FLOAT_EQ(k.output1.value, 0);
  EXPECT_FLOAT_EQ(k.output3.value, -2);
  k.output0.SetValue(5);  // someone else wrote it: the next frame puts the setting back
  engine.Frame(0.02f);
  EXPECT_FLOAT_EQ(k.output0.value, 1);
  // The three calls are the first frame's change from 0 to 1, the outside write of 5, and the
  // second frame's return to 1.
  EXPECT_EQ(notified, 3);
}

TEST_F(MathNodesTest, TitlesShowTheSettings) {
  auto& th = Make<SignalMathThreshold>("T");
  th.treshold = 0.5f;
  auto& range = Make<SignalMathInRange>("R");
  range.rangeLow = -1;
  range.rangeHigh = 2.5f;
  EXPECT_EQ(th.Title(), "Threshold: 0.5");
  EXPECT_EQ(range.Title(), "InRange: -1-2.5");
  EXPECT_EQ(Make<SignalMathAbs>("A").Title(), "SignalMathAbs");
}
