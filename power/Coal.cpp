/*
 * Moves each lump's heat toward its target and shows it as base and emission colour on the lump's
 * own material. Active lumps sit in one shared list, and the first live one updates them all once
 * a frame. The network methods hand their streams to the encoder, and applied states end in
 * ApplyLit.
 */
#include "power/Coal.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "levelkit/NodeClock.h"

std::vector<engine::Ref<Coal>> Coal::all;

void Coal::Extinguish(bool instant) {
  targetHeat_ = 0.0f;
  // No colour is written here; the next update does that, provided the quenched heat differs from
  // the target of 0.
  if (instant) heat_ = kQuenchedHeat;
}

void Coal::UpdateInternal(float dt, double time) {
  if (heat_ == targetHeat_) return;  // the flicker runs only while the heat moves
  const float span = heat_ < targetHeat_ ? heatUpTime_ : coolDownTime_;
  // The span is the time for a heat change of 1: with a span of 2, a dt of 0.02 moves the heat by
  // 0.01. A span of 0 or less allows a step of 1 at once. The step that reaches the target still
  // writes the material below, so the settled colours match the final heat.
  heat_ = engine::Mathf::MoveTowards(heat_, targetHeat_, span > 0.0f ? dt / span : 1.0f);
  engine::Color base{0, 0, 0, 1};
  float strength = 0.0f;
  if (heat_ > 0.0f) {
    const double tau = 2.0 * engine::Mathf::PI;
    // Despite its name the field divides the time, so it is a period: a value of 8 repeats the
    // glow every 8 units of time. Zero turns the flicker off instead of dividing by it.
    const float glow = glowFrequency_ != 0.0f ? static_cast<float>(std::sin(tau * time / glowFrequency_)) : 0.0f;
    const float shade = colorFrequency_ != 0.0f ? static_cast<float>(std::sin(tau * time / colorFrequency_)) : 0.0f;
    // At heat 0.5 and the shade's peak of 1, the blend is 0.6; a glow of 1 raises the emission by
    // a tenth.
    const float blend = engine::Mathf::Clamp01(heat_ + 0.1f * shade);
    base = (coldColor_ + (hotColor_ - coldColor_) * blend) * heat_;
    strength = heat_ * emitIntensity_ * (1.0f + 0.1f * glow);
  }
  if (material_) {
    material_->SetColor("_EmissionColor", emitColor_ * strength);
    material_->SetColor("_Color", base);
  }
}

void Coal::UpdateAll(float dt) {
  const double time = engine::Engine::Instance().Time();
  // Iterates over a copy, so a change to `all` during the pass cannot invalidate the loop.
  const std::vector<engine::Ref<Coal>> lumps = all;
  for (const engine::Ref<Coal>& c : lumps)
    if (Coal* lump = c.Get()) lump->UpdateInternal(dt, time);
}

void Coal::OnBuilt() {
  if (auto* renderer = GetObject().GetComponent<engine::Renderer>()) {
    if (auto shared = renderer->SharedMaterial()) {
      // A private copy, since colours set on the shared material would show on every object using
      // it.
      material_ = std::make_shared<engine::Material>(*shared);
      renderer->SetSharedMaterial(material_);
    }
  }
  engine::Random& random = engine::Random::Shared();
  // Drawn per lump so that neighbours do not all pulse in step.
  glowFrequency_ = static_cast<float>(random.Range(8, 25));
  colorFrequency_ = static_cast<float>(random.Range(5, 10));
  UpdateInternal(FloppetAPI::NodeClock::FrameTime(), engine::Engine::Instance().Time());
}

void Coal::OnActivated() {
  all.erase(std::remove_if(all.begin(), all.end(), [](const engine::Ref<Coal>& c) { return !c; }), all.end());
  // A second entry would update the lump twice a frame and double its heating speed.
  if (std::none_of(all.begin(), all.end(), [&](const engine::Ref<Coal>& c) { return c.Get() == this; }))
    all.emplace_back(this);
}

void Coal::OnDeactivated() {
  all.erase(std::remove_if(all.begin(), all.end(), [&](const engine::Ref<Coal>& c) { return !c || c.Get() == this; }),
            all.end());
}

void Coal::FrameTick() {
  // One pass over every lump a frame, run by whichever live lump leads the list (a lump destroyed
  // with its scene, unlisted by no deactivation, must not stall the glow of the rest).
  all.erase(std::remove_if(all.begin(), all.end(), [](const engine::Ref<Coal>& c) { return !c; }), all.end());
  // Dead entries are dropped first, so the front is a live lump; when it deactivates, the next in
  // the list takes over.
  if (!all.empty() && all.front().Get() == this) UpdateAll(FloppetAPI::NodeClock::FrameTime());
}

void Coal::ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) {
  ApplyLit(encoder_.ApplyLerpedState(state0, state1, mix));
}

void Coal::ApplyState(Multiplayer::NetStream& state) { ApplyLit(encoder_.ApplyState(state)); }

void Coal::CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1, Multiplayer::NetStream& delta) {
  encoder_.CalculateDelta(state0, state1, delta, false);
}

void Coal::AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) {
  encoder_.AddDelta(state0, &delta, result, false);
}
