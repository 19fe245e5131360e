/*
 * Implements the arithmetic, comparison and constant nodes. Most compute from their stored inputs
 * in Process and publish with SetValue, so an unchanged result goes no further. One-input
 * functions supply only Calculate, which the shared base calls both when built and when processed.
 * The constant node has no inputs and works from the frame tick instead.
 */
#include "levelkit/MathNodes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

namespace FloppetAPI {

std::string FloatText(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating null, so the string's end comes from r.ptr.
  return std::string(buf, r.ptr);
}

void SignalFunction::Process() { output.SetValue(Calculate(input.value)); }
void SignalFunction::OnBuilt() { output.SetValue(Calculate(input.value)); }

float SignalMathAbs::Calculate(float x) { return std::fabs(x); }
// floor rounds downwards, so negative input still lands in the 0 to 1 range: -0.25 gives 0.75.
float SignalMathFract::Calculate(float x) { return x - std::floor(x); }
float SignalMathInverseLerp::Calculate(float x) { return engine::Mathf::InverseLerp(from, to, x); }
float SignalMathInvert::Calculate(float x) {
  if (binaryOutput) return x < 0.5f ? 1.0f : 0.0f;
  return 1.0f - x;
}
float SignalMathLerp::Calculate(float x) { return engine::Mathf::Lerp(from, to, x); }
// Scales by two pi, so 0.25 is a quarter turn and gives about 1.
float SignalMathSin::Calculate(float x) { return std::sin(x * 6.2831855f); }

float SignalMathThreshold::Calculate(float x) {
  inputCache = x;
  resultCache = x > treshold ? 1.0f : 0.0f;
  return resultCache;
}
std::string SignalMathThreshold::Title() const { return "Threshold: " + FloatText(treshold); }

void SignalMathAdd::Process() { output.SetValue(in1.value + in2.value); }
void SignalMathMul::Process() { output.SetValue(in1.value * in2.value); }
void SignalMathDiv::Process() {
  // Only exact zero, of either sign, is refused; a tiny divisor still divides.
  if (in2.value != 0) output.SetValue(in1.value / in2.value);
}
void SignalMathNegate::Process() { output.SetValue(-input.value); }

void SignalMathClamp::Process() {
  float x = input.value;
  // NaN fails both tests and passes through unchanged.
  if (x < min) x = min;
  else if (x > max) x = max;
  output.SetValue(x);
}

bool SignalMathCompare::Approximately(float a, float b) {
  float scale = std::max(std::fabs(a), std::fabs(b));
  // The tolerance grows with the values: 1000 and 1000.0005 differ by less than 0.001 and match,
  // while 0 and 0.00001 do not. The denormal floor is needed because the test is strict; without
  // it 0 and 0 would compare 0 < 0 and be unequal.
  return std::fabs(a - b) < std::max(1e-6f * scale, 8 * std::numeric_limits<float>::denorm_min());
}

namespace {
void SetPair(NodeOutput& output, NodeOutput& inverted, bool r) {
  // Listeners run inside this call, before the inverted output is updated, so on a change they can
  // see both outputs briefly at the same value.
  output.SetValue(r ? 1.0f : 0.0f);
  inverted.SetValue(r ? 0.0f : 1.0f);
}
}  // namespace

void SignalMathCompare::Process() {
  float a = in1.value, b = in2.value;
  // Stays false for an operation value outside the enum, giving outputs 0 and 1.
  bool r = false;
  switch (operation) {
    case SignalCompareOperation::EqualExact: r = a == b; break;
    case SignalCompareOperation::EqualApprox: r = Approximately(a, b); break;
    case SignalCompareOperation::NotEqualExact: r = a != b; break;
    case SignalCompareOperation::NotEqualApprox: r = !Approximately(a, b); break;
    case SignalCompareOperation::LessThan: r = a < b; break;
    case SignalCompareOperation::GreaterThan: r = a > b; break;
    case SignalCompareOperation::LessThanOrEqual: r = a <= b; break;
    case SignalCompareOperation::GreaterThanOrEqual: r = a >= b; break;
  }
  SetPair(output, invertedOutput, r);
}

// Both ends belong to the range, so with the default limits only exactly 0.5 is inside.
void SignalMathInRange::Process() { SetPair(output, invertedOutput, rangeLow <= input.value && input.value <= rangeHigh); }
std::string SignalMathInRange::Title() const { return "InRange: " + FloatText(rangeLow) + "-" + FloatText(rangeHigh); }

void SignalMathConstant::FrameTick() {
  NodeOutput* outs[] = {&output0, &output1, &output2, &output3};
  float values[] = {outputValue0, outputValue1, outputValue2, outputValue3};
  // Checked each frame, so an edited setting or an output reset to its initial value is picked up
  // on the next tick.
  for (int i = 0; i < 4; ++i)
    if (outs[i]->value != values[i]) outs[i]->SetValue(values[i]);
}

}  // namespace FloppetAPI
