#pragma once
// Boolean combination, toggles, latches and one-shots. They read a signal as on when
// |value| >= 0.5 unless stated otherwise.
#include <string>
#include <vector>

#include "core/IReset.h"
#include "levelkit/Node.h"

namespace FloppetAPI {

/// Values stored as integers; there is no value 0.
enum class SignalBoolOperation : int { And = 1, Or = 2, Xor = 3, Sum = 4, Mul = 5, Max = 6, Min = 7 };
/// The operation's name, or its number when it has none.
std::string BoolOperationName(SignalBoolOperation op);

/// Folds any number of inputs (named input0, input1, ...) with one operation.
class SignalCombine : public Node {
 public:
  std::vector<NodeInput> inputs;
  NodeOutput output;
  SignalBoolOperation operation = SignalBoolOperation::And;
  bool invert = false;

  void CollectAllSockets(std::vector<NodeSocket*>& sockets) override;
  void Process() override;
  std::string Title() const override;
};

/// Each input's switch-on edge flips the output; switch-off edges do nothing.
class SignalToggle : public Node {
 public:
  std::vector<NodeInput> inputs;
  NodeOutput output;
  std::vector<bool> oldValues;

  void CollectAllSockets(std::vector<NodeSocket*>& sockets) override;
  void Process() override;
};

/// The output follows the input until `latch` goes above 0.5, then keeps that value until the
/// level resets.
class SignalLatch : public Node, public IReset {
 public:
  NodeInput input, latch;
  NodeOutput output;
  bool showDebug = false;
  bool latched = false;

  void Process() override;
  void ResetState(int checkpoint) override;
};

/// 1 during the input's first on-period only (with `latch`: from then on); `reset` >= 0.5 or a
/// level reset (unless `dontReset`) arms it again.
class SignalOnce : public Node, public IReset {
 public:
  NodeInput input, reset;
  NodeOutput output;
  bool latch = false;
  bool dontReset = false;
  bool sentSignal = false;

  void Process() override;
  void ResetState(int checkpoint) override;
};

}  // namespace FloppetAPI
