#pragma once
// Where the timing nodes read the length of the current frame and of a physics step. By default
// the engine's clock; tests plug in their own.
#include <functional>

namespace FloppetAPI {

class NodeClock {
 public:
  /// Seconds of the current frame (scaled).
  static float FrameTime();
  /// Seconds of one physics step.
  static float StepTime();
  /// Replaces the source; an empty function falls back to the engine's clock.
  static void SetSource(std::function<float()> frameTime, std::function<float()> stepTime);
  static void UseEngineClock() { SetSource({}, {}); }
};

}  // namespace FloppetAPI
