#pragma once
// Read-only view of the running engine's clock, for game code.
namespace engine {

class Time {
 public:
  /// Seconds of the current phase: the fixed step inside a physics step, else the frame's.
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  static double TimeSinceStart();  ///< scaled
  /// Seconds the physics steps have simulated: grows by the fixed step after each integration,
  /// so step code that reads it sees the same clock at any frame rate.
  static double FixedTime();
  static double UnscaledTime();
  static double TimeSinceSceneLoad();
  static float TimeScale();
  static void SetTimeScale(float s);
  static long long FrameCount();
  static bool InPhysicsStep();
};

}  // namespace engine
