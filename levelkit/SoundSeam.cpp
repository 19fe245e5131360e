/*
 * Compares both inputs with the stored isPlaying and pitch, so that only a change adds to calls.
 */
#include "levelkit/SoundSeam.h"

#include <cmath>
#include <sstream>

namespace FloppetAPI {

void SoundSeam::Process() {
  const bool on = std::fabs(motor.value) >= 0.5f;
  if (on && !isPlaying) Play(0);
  else if (!on && isPlaying) Stop();
  // With basePitch 1 and pitchPerVelocity 0.5, a velocity of 2 gives a factor of 2.
  const float p = basePitch + pitchPerVelocity * velocity.value;
  if (p != pitch) SetPitch(p);
}

void SoundSeam::Play(float /*stopIn*/) {
  isPlaying = true;
  calls.emplace_back("Play");
}

void SoundSeam::Stop() {
  if (!isPlaying) return;
  isPlaying = false;
  calls.emplace_back("Stop");
}

void SoundSeam::SetPitch(float factor) {
  pitch = factor;
  std::ostringstream s;
  s << "SetPitch " << factor;
  calls.push_back(s.str());
}

}  // namespace FloppetAPI
