#pragma once
// Lowers the screen effects by itself on a machine too slow for them. Once per run, the first
// time a level plays, it lets the level settle for kSettleSeconds and then counts the frames
// drawn over the next kMeasureSeconds of real time; below kMinFramesPerSecond with depth of
// field, bloom or chromatic aberration on, it switches those three off through the settings
// (which store the choice, so the next run starts with it) and logs so once. A player who turns
// them on again keeps them for the rest of the run. The game adds it only to a played windowed
// run (not a scripted one, nor one with a forced frame clock; headless, nothing draws the
// effects). Main thread.
#include <functional>

#include "engine/scene/EngineSystem.h"

class EffectsQualityWatch : public engine::EngineSystem {
 public:
  static constexpr double kSettleSeconds = 2.0;
  static constexpr double kMeasureSeconds = 3.0;
  static constexpr double kMinFramesPerSecond = 30.0;

  /// `clock`: seconds of real time (steady); `levelPlaying`: whether a level is being played.
  /// Empty: the steady clock, and the level runner's state.
  explicit EffectsQualityWatch(std::function<double()> clock = {}, std::function<bool()> levelPlaying = {});

  /// Counts the frame (after every component's frame work).
  void AfterFrame() override;

  /// The watch has measured its level (and lowered the effects or found them fast enough).
  bool Done() const { return done_; }
  /// Frames per second it measured; 0 before.
  double MeasuredFramesPerSecond() const { return measured_; }

 private:
  void Decide(double framesPerSecond);

  std::function<double()> clock_;
  std::function<bool()> levelPlaying_;
  bool done_ = false;
  bool watching_ = false;
  double start_ = 0;       // when the level began to play
  long long frames_ = 0;   // frames drawn since the settling ended
  double measured_ = 0;
};
