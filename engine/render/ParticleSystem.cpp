/*
 * Ages, emits and draws particles on the CPU. FrameTick hands the frame's time to Simulate, which
 * first moves and drops the living particles and then emits new ones through Emit and EmitOne, so
 * a new particle is not aged in the step that made it. Timed emission needs playing_, movement
 * does not. PrepareDraw rebuilds the quad mesh from the particle list for the camera it is given.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"

namespace engine {

ParticleSystem::ParticleSystem() {
  SetSharedMaterial(Material::Make("Particles/Unlit", "Particle"));
  SetCastShadows(false);
  quads_.MarkDynamic();
}

void ParticleSystem::OnActivated() {
  // Only the first activation can start playback; later ones leave the state alone.
  if (!awoken_) {
    awoken_ = true;
    if (playOnAwake_) Play();
  }
}

void ParticleSystem::Play() {
  if (!playing_) time_ = 0.0f;
  playing_ = true;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  emitDebt_ = 0.0f;
  if (clear) Clear();
}

void ParticleSystem::Emit(int count) { Emit(EmitParams{}, count); }

void ParticleSystem::Emit(int count, const Color& c) {
  EmitParams p;
  p.startColor = c;
  Emit(p, count);
}

void ParticleSystem::Emit(const EmitParams& params, int count) {
  for (int i = 0; i < count && ParticleCount() < maxParticles_; ++i) EmitOne(params);
}

void ParticleSystem::EmitOne(const EmitParams& p) {
  const Transform& t = GetTransform();
  Particle q;
  // value_or evaluates its argument even when a position is given, so the random sphere draw is
  // spent either way.
  q.position = p.position.value_or(t.Position() + rng_.InsideUnitSphere() * radius_);
  if (p.velocity) {
    q.velocity = *p.velocity;
  } else {
    // A direction inside the cone around forward: tilt by a random angle up to the half-angle.
    float tilt = rng_.Range(0.0f, std::min(angle_, 180.0f)) * Mathf::Deg2Rad;
    float spin = rng_.Range(0.0f, 2.0f * Mathf::PI);
    // Unit vector around local +Z: tilt 0 gives (0, 0, 1), tilt 90 degrees with spin 0 gives (1,
    // 0, 0).
    Vector3 local{std::sin(tilt) * std::cos(spin), std::sin(tilt) * std::sin(spin), std::cos(tilt)};
    q.velocity = t.Rotation() * local * startSpeed_;
  }
  q.color = p.startColor.value_or(startColor_);
  q.size = p.startSize.value_or(startSize_);
  // The floor keeps lifetime above zero when zero or less is asked for.
  q.lifetime = q.remaining = std::max(1e-4f, p.startLifetime.value_or(startLifetime_));
  particles_.push_back(q);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f) return;
  Vector3 g = Vector3{0, -9.81f, 0} * gravity_;
  for (auto& q : particles_) {
    q.remaining -= dt;
    q.velocity += g * dt;
    q.position += q.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& q) { return q.remaining <= 0.0f; });
  if (!playing_) return;
  time_ += dt;
  // Carries fractions of a particle between steps: at rate 10 and dt 0.25 the debt is 2.5, two are
  // emitted and 0.5 stays. Particles refused at maxParticles_ are not owed later.
  emitDebt_ += rate_ * dt;
  int n = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(n);
  Emit(n);
  if (time_ >= duration_ && !loop_) playing_ = false;
}

void ParticleSystem::FrameTick() {
  if (Engine::HasInstance()) Simulate(Time::DeltaTime());
}

Bounds ParticleSystem::WorldBounds() const {
  Bounds b(GetTransform().Position(), Vector3::zero());
  for (auto& q : particles_) {
    // Padding by the full size covers a quad facing any way, as its corners lie about 0.71 of size
    // from the centre.
    b.Encapsulate(q.position - Vector3::one() * q.size);
    b.Encapsulate(q.position + Vector3::one() * q.size);
  }
  return b;
}

// The result points at the member quads_, so the next call overwrites it; nullptr means nothing to
// draw.
const Mesh* ParticleSystem::PrepareDraw(const Camera& camera, Matrix4x4& model) {
  if (particles_.empty()) return nullptr;
  const Transform& ct = camera.GetTransform();
  Vector3 right = ct.Right(), up = ct.Up();
  std::vector<Vector3> v;
  std::vector<Color> c;
  std::vector<Vector2> uv;
  std::vector<int> t;
  v.reserve(particles_.size() * 4);
  for (auto& q : particles_) {
    float h = q.size * 0.5f;
    int base = static_cast<int>(v.size());
    v.insert(v.end(), {q.position - right * h - up * h, q.position - right * h + up * h, q.position + right * h + up * h,
                       q.position + right * h - up * h});
    c.insert(c.end(), {q.color, q.color, q.color, q.color});
    uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    t.insert(t.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
  }
  quads_.Clear();
  quads_.SetVertices(v);
  quads_.SetTriangles(t);
  quads_.SetColors(c);
  quads_.SetUV(uv);
  // The vertices are already in world space.
  model = Matrix4x4::identity();
  return &quads_;
}

}  // namespace engine
