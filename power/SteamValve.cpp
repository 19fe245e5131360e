#include "power/SteamValve.h"

#include <cmath>

#include "audio/Sound2.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "levelkit/NodeClock.h"

bool SteamValve::OnAt(float value) const { return threshold_ <= std::fabs(value); }

void SteamValve::OnActivated() {
  Node::OnActivated();
  particles_ = GetObject().GetComponent<engine::ParticleSystem>();
  // The starting state uses the same rule as every later switch, so an input that starts between
  // 0.5 and the threshold still whistles when it first crosses the threshold.
  isOn_ = OnAt(input.value);
}

void SteamValve::Process() {
  const bool on = OnAt(input.value);
  if (on == isOn_) return;
  isOn_ = on;
  if (on) {
    remainingBurstTime_ = burstDuration_;
    if (Sound2* w = whistleSound_.Get()) w->PlayOneShot(1.0f, 1.0f, 0.0f);
  }
  if (Sound2* h = hissSound_.Get()) {
    if (on && !h->isPlaying())
      h->Play(true);
    else if (!on && h->isPlaying())
      h->Stop();
  }
}

void SteamValve::FrameTick() {
  if (remainingBurstTime_ <= 0.0f) return;
  const float dt = FloppetAPI::NodeClock::FrameTime();
  remainingBurstTime_ -= dt;
  sinceLastEmit_ += dt;
  if (rate_ <= 0.0f) return;
  const float every = 1.0f / rate_;
  if (sinceLastEmit_ > every) {
    sinceLastEmit_ -= every;
    if (engine::ParticleSystem* p = particles_.Get()) p->Emit(1);
  }
}
