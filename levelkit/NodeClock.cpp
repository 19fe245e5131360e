/*
 * Supplies frame and step lengths from a plugged-in function or, where that is empty, from the
 * engine's clock.
 */
#include "levelkit/NodeClock.h"

#include "engine/scene/Time.h"

namespace FloppetAPI {
namespace {
// The static inside the function is built on first use, and the returned reference lets SetSource
// replace it.
std::function<float()>& FrameSource() {
  static std::function<float()> f;
  return f;
}
std::function<float()>& StepSource() {
  static std::function<float()> f;
  return f;
}
}  // namespace

float NodeClock::FrameTime() { return FrameSource() ? FrameSource()() : engine::Time::DeltaTime(); }
float NodeClock::StepTime() { return StepSource() ? StepSource()() : engine::Time::FixedDeltaTime(); }

void NodeClock::SetSource(std::function<float()> frameTime, std::function<float()> stepTime) {
  FrameSource() = std::move(frameTime);
  StepSource() = std::move(stepTime);
}

}  // namespace FloppetAPI
