/*
 * Implements the nodes that combine, toggle, latch and gate float signals. Collecting the sockets
 * gives array inputs their names and their owner; after that, Process reads the stored input
 * values and sends its result through output.SetValue, which tells listeners only about a change.
 * The toggle, latch and one-shot also keep state between runs, so their result depends on earlier
 * signals as well as current ones.
 */
#include "levelkit/LogicNodes.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "levelkit/MathNodes.h"

namespace FloppetAPI {
namespace {
// Tests the magnitude, so -0.7 is on and 0.5 itself is on; NaN fails the comparison and reads as
// off.
bool On(float v) { return std::fabs(v) >= 0.5f; }

// The array nodes name their inputs after their place in the array.
void CollectArray(Node& node, std::vector<NodeInput>& inputs, std::vector<NodeSocket*>& sockets) {
  for (size_t i = 0; i < inputs.size(); ++i) {
    // The input marks its node dirty through this pointer, so without it a changed value would
    // never queue the node.
    inputs[i].node = &node;
    inputs[i].name = "input" + std::to_string(i);
    // The list keeps pointers into the vector, so growing `inputs` afterwards would leave them
    // dangling until the sockets are rebuilt.
    sockets.push_back(&inputs[i]);
  }
}

void CollectOutput(Node& node, NodeOutput& output, std::vector<NodeSocket*>& sockets) {
  output.node = &node;
  output.name = "output";
  sockets.push_back(&output);
}
}  // namespace

std::string BoolOperationName(SignalBoolOperation op) {
  static const char* kNames[] = {"And", "Or", "Xor", "Sum", "Mul", "Max", "Min"};
  int v = static_cast<int>(op);
  // The enum starts at 1 and the table at 0: And (1) reads kNames[0], while an unnamed value such
  // as 9 gives "9".
  return v >= 1 && v <= 7 ? kNames[v - 1] : std::to_string(v);
}

void SignalCombine::CollectAllSockets(std::vector<NodeSocket*>& sockets) {
  if (inputs.empty()) engine::Log::Error("inputs array is empty!", GetObject().Name());
  else CollectArray(*this, inputs, sockets);
  // Collected even when there are no inputs, so links to the output still resolve.
  CollectOutput(*this, output, sockets);
}

void SignalCombine::Process() {
  float x = 0;
  switch (operation) {
    case SignalBoolOperation::And:
      // Starts on and any off input clears it, so an empty array yields 1.
      x = 1;
      for (const NodeInput& in : inputs)
        if (!On(in.value)) x = 0;
      break;
    case SignalBoolOperation::Or:
      for (const NodeInput& in : inputs)
        if (On(in.value)) x = 1;
      break;
    case SignalBoolOperation::Xor:
      // Each on input flips the result, which makes this a parity test: three on inputs go 1, 0,
      // 1.
      for (const NodeInput& in : inputs)
        if (On(in.value)) x = 1 - x;
      break;
    case SignalBoolOperation::Sum:
      // Adds the raw values, not their on/off reading: 0.25 and 0.5 give 0.75.
      for (const NodeInput& in : inputs) x += in.value;
      break;
    case SignalBoolOperation::Mul:
      x = 1;
      for (const NodeInput& in : inputs) x *= in.value;
      break;
    case SignalBoolOperation::Max:
      // Starts below every finite value so that a set of purely negative inputs still yields its
      // own largest.
      x = -std::numeric_limits<float>::infinity();
      for (const NodeInput& in : inputs) x = std::fmax(x, in.value);
      break;
    case SignalBoolOperation::Min:
      x = std::numeric_limits<float>::infinity();
      for (const NodeInput& in : inputs) x = std::fmin(x, in.value);
      break;
  }
  // Inversion is arithmetic for every operation, so a Sum of 3 becomes -2.
  output.SetValue(invert ? 1 - x : x);
}

std::string SignalCombine::Title() const { return "Combine: " + BoolOperationName(operation); }

void SignalToggle::CollectAllSockets(std::vector<NodeSocket*>& sockets) {
  oldValues.assign(inputs.size(), false);
  CollectArray(*this, inputs, sockets);
  // Records the present state, so an input that is already on when sockets are collected does not
  // count as a switch-on edge.
  for (size_t i = 0; i < inputs.size(); ++i) oldValues[i] = On(inputs[i].value);
  CollectOutput(*this, output, sockets);
}

void SignalToggle::Process() {
  // Bounded by both sizes because oldValues gets its length only when the sockets are collected.
  for (size_t i = 0; i < inputs.size() && i < oldValues.size(); ++i) {
    bool s = On(inputs[i].value);
    if (s == oldValues[i]) continue;
    oldValues[i] = s;
    // Each edge flips separately: two inputs switching on in one run take the output 0, 1, 0, and
    // listeners hear both changes.
    if (s) output.SetValue(1 - output.value);
  }
}

void SignalLatch::Process() {
  if (latched) return;
  if (showDebug) engine::Log::Info(GetObject().Name() + " Latch Setting " + FloatText(input.value), GetObject().Name());
  // Sent before the latch is examined, so the run that latches still passes its own input: 0.8
  // arriving together with latch 1 goes out and is then held.
  output.SetValue(input.value);
  // Signed and strict, unlike On: neither 0.5 nor -1 latches.
  if (latch.value > 0.5f) {
    latched = true;
    if (showDebug) engine::Log::Info(GetObject().Name() + " Latch True ", GetObject().Name());
  }
}

void SignalLatch::ResetState(int /*checkpoint*/) {
  if (showDebug) engine::Log::Info(GetObject().Name() + " Reset State ", GetObject().Name());
  // Only reopens the latch; the output keeps the held value until the next Process.
  latched = false;
}

void SignalOnce::Process() {
  // Handled before the input, so a run that sees both on re-arms and fires at once.
  if (reset.value >= 0.5f) sentSignal = false;
  if (On(input.value) && !sentSignal) {
    sentSignal = true;
    // With `latch` off, the next run that does not fire drops the output to 0, even if the input
    // is still on.
    output.SetValue(1);
  } else if (!(latch && sentSignal)) {
    output.SetValue(0);
  }
}

void SignalOnce::ResetState(int /*checkpoint*/) {
  // Touches only the flag; the output changes at the next Process.
  if (!dontReset) sentSignal = false;
}

}  // namespace FloppetAPI
