#pragma once
// Arithmetic and comparison nodes. The one-input functions derive from SignalFunction, whose
// output holds the function of the stored input from the moment the node is built. Switch-like
// functions state their own threshold.
#include <string>

#include "levelkit/Node.h"

namespace FloppetAPI {

/// Base of the one-input functions: output = Calculate(input).
class SignalFunction : public Node {
 public:
  NodeInput input;
  NodeOutput output;

  virtual float Calculate(float x) = 0;
  void Process() override;
  void OnBuilt() override;
};

class SignalMathAbs : public SignalFunction {
 public:
  float Calculate(float x) override;
};

/// x - floor(x).
class SignalMathFract : public SignalFunction {
 public:
  float Calculate(float x) override;
};

/// (x - from) / (to - from) clamped to 0..1; 0 when from = to.
class SignalMathInverseLerp : public SignalFunction {
 public:
  float from = 0;
  float to = 0;
  float Calculate(float x) override;
};

/// Binary: 1 when x < 0.5, else 0 (so -0.7 counts as off). Otherwise 1 - x.
class SignalMathInvert : public SignalFunction {
 public:
  bool binaryOutput = true;
  float Calculate(float x) override;
};

/// from + (to - from) * x, x clamped to 0..1.
class SignalMathLerp : public SignalFunction {
 public:
  float from = 0;
  float to = 0;
  float Calculate(float x) override;
};

/// One sine period per unit of input.
class SignalMathSin : public SignalFunction {
 public:
  float Calculate(float x) override;
};

/// 1 when x > treshold (strictly), else 0.
class SignalMathThreshold : public SignalFunction {
 public:
  float treshold = 0;
  float inputCache = 0;
  float resultCache = 0;
  float Calculate(float x) override;
  std::string Title() const override;
};

class SignalMathAdd : public Node {
 public:
  NodeInput in1, in2;
  NodeOutput output;
  void Process() override;
};

class SignalMathMul : public Node {
 public:
  NodeInput in1, in2;
  NodeOutput output;
  void Process() override;
};

/// in1 / in2; a zero divisor leaves the output as it was.
class SignalMathDiv : public Node {
 public:
  NodeInput in1, in2;
  NodeOutput output;
  void Process() override;
};

class SignalMathNegate : public Node {
 public:
  NodeInput input;
  NodeOutput output;
  void Process() override;
};

class SignalMathClamp : public Node {
 public:
  NodeInput input;
  NodeOutput output;
  float min = 0;
  float max = 1;
  void Process() override;
};

enum class SignalCompareOperation : int {
  EqualExact = 0, EqualApprox = 1, NotEqualExact = 2, NotEqualApprox = 3,
  LessThan = 4, GreaterThan = 5, LessThanOrEqual = 6, GreaterThanOrEqual = 7
};

/// output = the comparison as 0/1, then invertedOutput = its opposite (in that order).
class SignalMathCompare : public Node {
 public:
  NodeInput in1, in2;
  NodeOutput output, invertedOutput;
  SignalCompareOperation operation = SignalCompareOperation::EqualExact;
  void Process() override;
  /// Equal within a millionth of the larger magnitude; near zero only equal values count.
  static bool Approximately(float a, float b);
};

/// rangeLow <= x <= rangeHigh, outputs as for SignalMathCompare.
class SignalMathInRange : public Node {
 public:
  NodeInput input;
  NodeOutput output, invertedOutput;
  float rangeLow = 0.5f;
  float rangeHigh = 0.5f;
  void Process() override;
  std::string Title() const override;
};

/// Every frame, each output that differs from its setting is set to it.
class SignalMathConstant : public Node {
 public:
  NodeOutput output0, output1, output2, output3;
  float outputValue0 = 0, outputValue1 = 0, outputValue2 = 0, outputValue3 = 0;
  void FrameTick() override;
};

/// The platform's default short form of a float, as titles show settings ("0.5", "2").
std::string FloatText(float v);

}  // namespace FloppetAPI
