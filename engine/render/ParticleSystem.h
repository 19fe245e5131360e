#pragma once
// A CPU-simulated particle system that draws its particles as camera-facing quads
// ("Particles/Unlit" by default). Particles start at the object (within a sphere of
// ShapeRadius()) and fly along the object's forward axis spread over a cone, under a gravity
// share, until their lifetime runs out. While playing it emits EmissionRate() particles a second;
// Emit(n) throws n at once whether it plays or not.
#include <optional>
#include <vector>

#include "engine/math/Random.h"
#include "engine/render/Renderer.h"

namespace engine {

struct Particle {
  Vector3 position;
  Vector3 velocity;
  Color color = Color::white();
  float size = 1.0f;
  float lifetime = 1.0f;   // total
  float remaining = 1.0f;  // seconds left
};

/// Overrides for one Emit call; unset fields take the system's start values.
struct EmitParams {
  std::optional<Vector3> position;
  std::optional<Vector3> velocity;
  std::optional<Color> startColor;
  std::optional<float> startSize;
  std::optional<float> startLifetime;
};

class ParticleSystem : public Renderer {
 public:
  ParticleSystem();

  // --- start values and emission ---
  float Duration() const { return duration_; }
  void SetDuration(float d) { duration_ = d; }
  bool Looping() const { return loop_; }
  void SetLooping(bool l) { loop_ = l; }
  float StartLifetime() const { return startLifetime_; }
  void SetStartLifetime(float l) { startLifetime_ = l; }
  float StartSpeed() const { return startSpeed_; }
  void SetStartSpeed(float s) { startSpeed_ = s; }
  float StartSize() const { return startSize_; }
  void SetStartSize(float s) { startSize_ = s; }
  Color StartColor() const { return startColor_; }
  void SetStartColor(const Color& c) { startColor_ = c; }
  float GravityModifier() const { return gravity_; }
  void SetGravityModifier(float g) { gravity_ = g; }
  int MaxParticles() const { return maxParticles_; }
  void SetMaxParticles(int n) { maxParticles_ = n < 0 ? 0 : n; }
  float EmissionRate() const { return rate_; }
  void SetEmissionRate(float r) { rate_ = r < 0 ? 0 : r; }
  float ShapeRadius() const { return radius_; }
  void SetShapeRadius(float r) { radius_ = r; }
  /// Half-angle of the emission cone in degrees (180: every direction).
  float ShapeAngle() const { return angle_; }
  void SetShapeAngle(float a) { angle_ = a; }
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool p) { playOnAwake_ = p; }
  Random& Rng() { return rng_; }

  // --- control ---
  void Play();
  /// Stops emitting; the particles alive go on unless `clear`.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  bool IsPlaying() const { return playing_; }
  /// Throws `count` particles now (up to MaxParticles()).
  void Emit(int count);
  void Emit(int count, const Color& startColor);
  void Emit(const EmitParams& params, int count);
  /// Advances the simulation by dt seconds (FrameTick does this with the frame's time).
  void Simulate(float dt);

  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }

  void OnActivated() override;
  void FrameTick() override;
  Bounds WorldBounds() const override;
  const Mesh* PrepareDraw(const Camera& camera, Matrix4x4& model) override;

 private:
  void EmitOne(const EmitParams& p);
  float duration_ = 5.0f;
  bool loop_ = true;
  float startLifetime_ = 5.0f, startSpeed_ = 5.0f, startSize_ = 1.0f;
  Color startColor_ = Color::white();
  float gravity_ = 0.0f;
  int maxParticles_ = 1000;
  float rate_ = 10.0f;
  float radius_ = 0.0f;
  float angle_ = 25.0f;
  bool playOnAwake_ = true;
  bool playing_ = false;
  bool awoken_ = false;
  float time_ = 0.0f;
  float emitDebt_ = 0.0f;
  Random rng_{12345};
  std::vector<Particle> particles_;
  Mesh quads_{"Particles"};
};

}  // namespace engine
