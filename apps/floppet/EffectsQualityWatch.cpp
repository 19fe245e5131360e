/*
 * Measures the frame rate of a playing level once and turns the costly screen effects off if it is
 * too low. AfterFrame moves from waiting to settling to counting, and leaving the level in between
 * returns it to waiting. When the time is up it calls Decide, which sets done_ and so ends the
 * watch for good.
 */
#include "EffectsQualityWatch.h"

#include <chrono>
#include <cstdio>

#include "core/save/Options.h"
#include "engine/core/Log.h"
#include "game/Game.h"

EffectsQualityWatch::EffectsQualityWatch(std::function<double()> clock, std::function<bool()> levelPlaying)
    : clock_(std::move(clock)), levelPlaying_(std::move(levelPlaying)) {
  if (!clock_)
    clock_ = [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
  if (!levelPlaying_) levelPlaying_ = [] { return Game::instance && Game::instance->state == GameState::PlayingLevel; };
}

void EffectsQualityWatch::AfterFrame() {
  if (done_) return;
  if (!levelPlaying_()) {
    // A level left (or paused) before the count ended starts over with the next one.
    watching_ = false;
    return;
  }
  const double now = clock_();
  if (!watching_) {
    watching_ = true;
    // The first playing frame only sets the start time; it is not counted.
    start_ = now;
    frames_ = 0;
    return;
  }
  const double since = now - start_;
  if (since <= kSettleSeconds) return;
  ++frames_;
  // Divides by the time that really passed, since the last frame can end late: 70 frames by 5.5 s
  // are 70 / 3.5 = 20 a second, not 70 / 3.
  if (since >= kSettleSeconds + kMeasureSeconds) Decide(static_cast<double>(frames_) / (since - kSettleSeconds));
}

void EffectsQualityWatch::Decide(double framesPerSecond) {
  done_ = true;
  measured_ = framesPerSecond;
  if (framesPerSecond >= kMinFramesPerSecond) return;
  // With all three off already there is nothing to lower, and the player's preset must stay as it
  // is.
  if (Options::advancedVideoDOF() <= 0 && Options::advancedVideoBloom() <= 0 && Options::advancedVideoChromatic() <= 0)
    return;
  Options::SetAdvancedVideoDOF(0);
  Options::SetAdvancedVideoBloom(0);
  Options::SetAdvancedVideoChromatic(0);
  // The choice is no longer one of the presets.
  Options::SetAdvancedVideoPreset(0);
  Options::ApplyAdvancedVideo();
  char buf[192];
  std::snprintf(buf, sizeof buf,
                "[Video] the level drew %.1f frames a second: depth of field, bloom and chromatic aberration are "
                "off now, and the video settings keep it",
                framesPerSecond);
  engine::Log::Info(buf);
}
