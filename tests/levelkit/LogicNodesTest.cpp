// Logic nodes: one table of cases (combine, toggle, latch, once), then socket naming of the
// array nodes and the latch's debug lines.
#include <gtest/gtest.h>

#include <limits>

#include "levelkit/LogicNodes.h"
#include "tests/levelkit/NodeCases.h"

using namespace FloppetAPI;
using namespace levelkit_test;

namespace {

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class LogicNodesTest : public LevelKitFixture {};

// The expected result of Max and Min over no inputs, where the running value is never replaced.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Builds one step for a node with a single output. Sockets left out of the set keep their value
// from the step before, which the tables rely on: in the xor case input0 stays on while only
// input1 changes.
CaseStep Out(std::vector<std::pair<std::string, float>> set, float out) { return {std::move(set), {{"output", out}}}; }

}  // namespace

// Each row gives a node type, its stored fields as JSON and a list of steps run in order on the
// same node, so a later step can test state left by an earlier one.
TEST_F(LogicNodesTest, TableOfCases) {
  const char* two = R"("inputs": [{}, {}])";
  // Writes the fields of a combine node with two inputs. The operation is given by name, as it
  // would stand in a scene file.
  auto combine = [&](const char* op, bool invert) {
    return std::string("{") + two + R"(, "operation": ")" + op + R"(", "invert": )" + (invert ? "true" : "false") + "}";
  };
  // Gives an empty input list, which yields the neutral value of the operation: 1 for And and Mul,
  // 0 for Or, Xor and Sum, and an infinity for Max and Min.
  auto empty = [](const char* op) { return std::string(R"({"inputs": [], "operation": ")") + op + R"("})"; };
  // Logical operations count an input as on from an absolute value of 0.5, so -0.7 is on and 0.49
  // is off. Invert gives 1 minus the result and not its negative: Min of 3 and 2 is 2, so the
  // inverted output is 1 - 2 = -1. In the same way an empty Min turns from plus to minus infinity.
  const NodeCase cases[] = {
      {"and: |v| >= 0.5 is on, so -0.7 counts", "FloppetAPI::SignalCombine", combine("And", false),
       {Out({{"input0", -0.7f}, {"input1", 1}}, 1), Out({{"input1", 0.49f}}, 0)}},
      {"and inverted", "FloppetAPI::SignalCombine", combine("And", true), {Out({{"input0", 1}, {"input1", 1}}, 0), Out({{"input1", 0}}, 1)}},
      {"or", "FloppetAPI::SignalCombine", combine("Or", false), {Out({{"input0", 0}, {"input1", 0}}, 0), Out({{"input1", -0.5f}}, 1)}},
      {"xor: odd count of on inputs", "FloppetAPI::SignalCombine", combine("Xor", false),
       {Out({{"input0", 1}, {"input1", 0}}, 1), Out({{"input1", 1}}, 0)}},
      {"sum", "FloppetAPI::SignalCombine", combine("Sum", false), {Out({{"input0", 0.25f}, {"input1", 2}}, 2.25f)}},
      {"mul", "FloppetAPI::SignalCombine", combine("Mul", false), {Out({{"input0", 0.5f}, {"input1", -4}}, -2)}},
      {"max", "FloppetAPI::SignalCombine", combine("Max", false), {Out({{"input0", -3}, {"input1", -2}}, -2)}},
      {"min inverted", "FloppetAPI::SignalCombine", combine("Min", true), {Out({{"input0", 3}, {"input1", 2}}, -1)}},
      {"an operation outside the list gives 0", "FloppetAPI::SignalCombine", R"({"inputs": [{}], "operation": 0})", {Out({{"input0", 1}}, 0)}},
      {"empty and", "FloppetAPI::SignalCombine", empty("And"), {Out({}, 1)}},
      {"empty or", "FloppetAPI::SignalCombine", empty("Or"), {Out({}, 0)}},
      {"empty xor", "FloppetAPI::SignalCombine", empty("Xor"), {Out({}, 0)}},
      {"empty sum", "FloppetAPI::SignalCombine", empty("Sum"), {Out({}, 0)}},
      {"empty mul", "FloppetAPI::SignalCombine", empty("Mul"), {Out({}, 1)}},
      {"empty max", "FloppetAPI::SignalCombine", empty("Max"), {Out({}, -kInf)}},
      {"empty min", "FloppetAPI::SignalCombine", empty("Min"), {Out({}, kInf)}},
      {"empty min inverted", "FloppetAPI::SignalCombine", R"({"inputs": [], "operation": "Min", "invert": true})", {Out({}, -kInf)}},
      {"toggle flips on each switch-on edge only", "FloppetAPI::SignalToggle", R"({"inputs": [{}, {}]})",
       {Out({{"input0", 1}}, 1), Out({{"input0", 0}}, 1), Out({{"input0", -0.6f}}, 0), Out({{"input1", 1}}, 1)}},
      {"toggle: two inputs switching on together flip twice", "FloppetAPI::SignalToggle", R"({"inputs": [{}, {}]})",
       {Out({{"input0", 1}, {"input1", 1}}, 0)}},
      {"toggle: an input stored on is no edge", "FloppetAPI::SignalToggle", R"({"inputs": [{"value": 1}, {}]})",
       {Out({{"input0", 1}}, 0), Out({{"input0", 0}}, 0), Out({{"input0", 1}}, 1)}},
      {"latch follows until latch > 0.5, then holds until reset", "FloppetAPI::SignalLatch", "{}",
       {Out({{"input", 0.3f}}, 0.3f), Out({{"latch", 0.5f}}, 0.3f), Out({{"input", 0.4f}, {"latch", 0.51f}}, 0.4f), Out({{"input", 0.9f}}, 0.4f),
        CaseStep{{}, {{"output", 0.4f}}, 0, 0, true}, Out({{"latch", 0}}, 0.9f)}},
      {"once without latch: first on-period only, until reset", "FloppetAPI::SignalOnce", "{}",
       {Out({{"input", 1}}, 1), Out({{"input", 0}}, 0), Out({{"input", 1}}, 0), Out({{"input", 0}, {"reset", 1}}, 0),
        Out({{"reset", 0}, {"input", 1}}, 1)}},
      {"once with latch stays on", "FloppetAPI::SignalOnce", R"({"latch": true})",
       {Out({{"input", -1}}, 1), Out({{"input", 0}}, 1), Out({{"input", 1}}, 1)}},
      {"once: a level reset arms it again", "FloppetAPI::SignalOnce", "{}",
       {Out({{"input", 1}}, 1), Out({{"input", 0}}, 0), CaseStep{{}, {}, 0, 0, true}, Out({{"input", 1}}, 1)}},
      {"once: dontReset ignores the level reset", "FloppetAPI::SignalOnce", R"({"dontReset": true})",
       {Out({{"input", 1}}, 1), Out({{"input", 0}}, 0), CaseStep{{}, {}, 0, 0, true}, Out({{"input", 1}}, 0)}},
  };
  // The toggle, latch and once rows depend on the order of their steps. The latch takes an input
  // that arrives together with its latch signal, so 0.4 is passed and then held while the input
  // goes on to 0.9. That held value also survives a level reset, which is what the last flag of a
  // CaseStep asks for, and it is let go when the latch input returns to 0.
  for (const NodeCase& c : cases) RunCase(c);
}

// Input sockets are named from their position in the array and listed in that order, with the
// output last. Saved links that refer to a socket by name would break if the order changed.
TEST_F(LogicNodesTest, ArrayNodesNameTheirInputsByIndex) {
  auto& combine = Make<SignalCombine>("C");
  combine.inputs.resize(3);
  std::vector<std::string> names;
  for (NodeSocket* s : combine.ListAllSockets()) names.push_back(s->name);
  EXPECT_EQ(names, (std::vector<std::string>{"input0", "input1", "input2", "output"}));
  EXPECT_EQ(combine.Title(), "Combine: And");

  // Opened before the empty node is made, so the error is caught whichever of the following calls
  // logs it.
  engine::LogCapture cap;
  auto& none = Make<SignalCombine>("Empty");
  none.operation = SignalBoolOperation::Xor;
  ASSERT_EQ(none.ListAllSockets().size(), 1u);
  // Compares addresses: the list must point at the node's own socket, not at a copy of it.
  EXPECT_EQ(none.ListAllSockets()[0], &none.output);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "inputs array is empty!"));
  EXPECT_EQ(none.Title(), "Combine: Xor");
}

// Input and latch are both set before the single Process() call, so that one call has to log the
// value taken and the latch closing. ResetState then adds the third line. Each line starts with
// the object's name, which tells several latches apart in the log.
TEST_F(LogicNodesTest, LatchDebugLines) {
  auto& latch = Make<SignalLatch>("Gate");
  latch.showDebug = true;
  engine::LogCapture cap;
  latch.input.value = 2;
  latch.latch.value = 1;
  latch.Process();
  latch.ResetState(0);
  EXPECT_TRUE(cap.Contains("Gate Latch Setting 2"));
  EXPECT_TRUE(cap.Contains("Gate Latch True "));
  EXPECT_TRUE(cap.Contains("Gate Reset State "));
}
