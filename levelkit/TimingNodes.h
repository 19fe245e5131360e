#pragma once
// Hold, smoothing, timers, accumulators and a curve generator. They read the frame and step
// lengths from NodeClock.
#include <string>

#include "core/IReset.h"
#include "engine/math/Curve.h"
#include "levelkit/Node.h"

namespace FloppetAPI {

/// On at once when the input is on; off `delay` seconds after it went off. Runs once per frame.
class SignalHold : public Node {
 public:
  NodeInput input;
  NodeOutput output;
  float delay = 1;
  float timer = 0;

  void OnBuilt() override;
  void Process() override;
  void FrameTick() override;
};

/// Moves toward the input at `maxSpeed` per second, eased in and out; a reset jumps to the end.
class SignalSmooth : public Node {
 public:
  NodeInput input;
  NodeOutput output;
  float maxSpeed = 1;
  bool ease = true;
  float phase = 0;

  void OnBuilt() override;
  void Process() override;
  void FrameTick() override;

 private:
  void Show();
};

/// A timer counting physics time in its output, free running or started by its input, with an
/// optional maximum at which it stops or starts again.
class SignalTime : public Node, public IReset {
 public:
  NodeInput input;
  NodeOutput output, maxValueReached;
  bool startTimerOnSignal = false;
  bool resetTimerOnSignalOff = false;
  float maxValue = 0;
  bool resetAtMaxValue = false;
  float holdTime = 0.25f;

  float prevInput = 0;
  bool timerRunning = false;
  float initialOutput = 0;

  void OnActivated() override;
  void Process() override;
  void PhysicsTick() override;
  void ResetState(int checkpoint) override;
  std::string Title() const override;
};

/// Every physics step: output += input * step * countPerSecond, then clamped when enabled.
class SignalAccumulate : public Node {
 public:
  NodeInput input;
  NodeOutput output;
  float countPerSecond = 1;
  bool clampMax = true;
  float maxValue = 1;
  bool clampMin = true;
  float minValue = -1;

  void PhysicsTick() override;
};

/// Plays a curve into its output, from the first time `outputValue` reaches 0.5 (or always).
class NodeScriptWaveOutput1 : public Node {
 public:
  NodeInput outputValue;
  NodeOutput curveValue;
  bool alwaysOuput = false;
  engine::Curve animationCurve;
  bool showDebug = false;

  bool outputting = false;
  float time = 0;
  float currentCurveValue = 0;

  void Process() override;
  void FrameTick() override;
};

}  // namespace FloppetAPI
