/*
 * These nodes produce outputs that depend on elapsed time. Where a class has a Process, it turns
 * the inputs into a timer, a flag or a phase, and the tick method then advances that by the
 * NodeClock length. Hold, smoothing and curve run on frames, the timer and the accumulator on
 * physics steps. Those last two keep their running total in the output itself.
 */
#include "levelkit/TimingNodes.h"

#include <cmath>

#include "core/Ease.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Object.h"
#include "levelkit/MathNodes.h"
#include "levelkit/NodeClock.h"
#include "levelkit/SignalManager.h"

namespace FloppetAPI {

void SignalHold::OnBuilt() { priority = NodePriority::Frame; }

void SignalHold::Process() {
  if (std::fabs(input.value) >= 0.5f) {
    output.SetValue(1);
    // A timer of 0 means no countdown is pending, so an input that comes back on in time cancels
    // the switch-off.
    timer = 0;
  } else if (output.value > 0.5f && timer == 0) {
    timer = delay;
  }
}

void SignalHold::FrameTick() {
  if (timer == 0) return;
  timer -= NodeClock::FrameTime();
  if (timer <= 0) {
    timer = 0;
    output.SetValue(0);
  }
}

void SignalSmooth::OnBuilt() {
  priority = NodePriority::Frame;
  phase = input.value;
}

// Only the output is eased; phase stays linear, so FrameTick can compare it directly with the
// input.
void SignalSmooth::Show() { output.SetValue(ease ? Ease::easeInOutQuad(0, 1, phase) : phase); }

void SignalSmooth::FrameTick() {
  phase = engine::Mathf::MoveTowards(phase, input.value, maxSpeed * NodeClock::FrameTime());
  Show();
}

void SignalSmooth::Process() {
  if (!SignalManager::skipTransitions) return;
  phase = input.value;
  Show();
}

void SignalTime::OnActivated() {
  Node::OnActivated();
  initialOutput = output.value;
  timerRunning = !startTimerOnSignal;
}

void SignalTime::Process() {
  float v = input.value;
  if (startTimerOnSignal && v >= 0.5f && prevInput < 0.5f) timerRunning = true;
  if (resetTimerOnSignalOff && v < 0.5f && prevInput >= 0.5f) {
    timerRunning = !startTimerOnSignal;
    output.SetValue(0);
    maxValueReached.SetValue(0);
  }
  // Stored last, because both edge tests above need the input of the previous call.
  prevInput = v;
}

void SignalTime::PhysicsTick() {
  if (!timerRunning) return;
  float t = output.value + NodeClock::StepTime();
  float next = t;
  // With maxValue 2, output 1.99 and a step of 0.02, t is 2.01: the output becomes 0 with
  // resetAtMaxValue, otherwise 2. A maxValue of 0 or below sets no limit.
  if (maxValue > 0 && t >= maxValue) {
    if (resetAtMaxValue) {
      timerRunning = !startTimerOnSignal;
      next = 0;
    } else {
      next = maxValue;
    }
    maxValueReached.SetValue(1);
  } else if (t >= holdTime || startTimerOnSignal || !resetAtMaxValue) {
    // A free-running timer that restarts at its maximum keeps maxValueReached at 1 until t reaches
    // holdTime, so listeners get a pulse and not a single step.
    maxValueReached.SetValue(0);
  }
  output.SetValue(next);
}

void SignalTime::ResetState(int /*checkpoint*/) {
  output.SetValue(initialOutput);
  maxValueReached.SetValue(0);
  timerRunning = !startTimerOnSignal;
}

std::string SignalTime::Title() const { return "Time: Max " + FloatText(maxValue); }

void SignalAccumulate::PhysicsTick() {
  float v = output.value + input.value * NodeClock::StepTime() * countPerSecond;
  if (clampMax && v > maxValue) v = maxValue;
  // Applied after the maximum, so the minimum wins if the two limits cross.
  if (clampMin && v < minValue) v = minValue;
  output.SetValue(v);
}

void NodeScriptWaveOutput1::Process() {
  if (outputValue.value >= 0.5f) outputting = true;
}

void NodeScriptWaveOutput1::FrameTick() {
  if (!outputting && !alwaysOuput) return;
  time += NodeClock::FrameTime();
  currentCurveValue = animationCurve.Evaluate(time);
  curveValue.SetValue(currentCurveValue);
  if (showDebug) {
    const std::string& n = GetObject().Name();
    engine::Log::Info(n + " time = " + FloatText(time), n);
    engine::Log::Info(n + " currentCurveValue = " + FloatText(currentCurveValue), n);
  }
}

}  // namespace FloppetAPI
