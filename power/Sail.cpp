/*
 * Turns wind into a push on the boom during the physics step and into sail shape and sound during
 * the frame. The two halves meet in the stored force: PhysicsTick writes it and FrameTick reads
 * its size and direction, so the visuals follow the last force computed.
 */
#include "power/Sail.h"

#include <algorithm>
#include <cmath>

#include "audio/Sound2.h"
#include "core/Smoothing.h"
#include "engine/math/Mathf.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"

// An explicit force point wins, then the boom's centre of mass, then the sail's own position when
// neither is set.
engine::Vector3 Sail::ForcePosition() const {
  if (const engine::Object* p = forcePoint_.Get()) return p->GetTransform().Position();
  return boom_ ? boom_->WorldCenterOfMass() : GetTransform().Position();
}

// With area 1, a wind of 10 square to the boom gives d = 1 and a force of 100; at 45 degrees d is
// about 0.71 and the force about 71. Calm air gives zero through the squared speed.
engine::Vector3 Sail::WindForce(const engine::Vector3& apparent, const engine::Vector3& right,
                                const engine::Vector3& up, float area) {
  engine::Vector3 r = right;
  float d = engine::Vector3::Dot(apparent.Normalized(), r);
  // The sail fills on the lee side: the force always points away from where the wind comes in.
  if (d < 0) {
    r = -r;
    d = -d;
  }
  const engine::Vector3 dir = (r + up * 0.25f).Normalized();
  return dir * (area * d * apparent.SqrMagnitude());
}

float Sail::Strength(float forceMagnitude) { return std::sqrt(engine::Mathf::InverseLerp(0, kFullForce, forceMagnitude)); }
float Sail::SoundPitch(float a) { return engine::Mathf::Lerp(0.4f, 1.2f, a); }
float Sail::SoundVolume(float a) { return engine::Mathf::Lerp(0.2f, 1.0f, a); }

void Sail::SetSignedShape(int baseIdx, float value) {
  engine::SkinnedMeshRenderer* s = skin_.Get();
  if (!s) return;
  // At most one of the pair is above zero: 30 gives 30 and 0, -30 gives 0 and 30.
  s->SetBlendShapeWeight(baseIdx, std::clamp(value, 0.0f, 100.0f));
  s->SetBlendShapeWeight(baseIdx + 1, std::clamp(-value, 0.0f, 100.0f));
}

void Sail::PhysicsTick() {
  engine::RigidBody* boom = boom_.Get();
  // Leaving here keeps the previous force, which FrameTick goes on showing.
  if (!boom || boom->IsSleeping()) return;
  const engine::Vector3 at = ForcePosition();
  const engine::Vector3 apparent = wind_ - boom->GetPointVelocity(at);
  const engine::Vector3 up = boat_ ? boat_->GetTransform().Up() : engine::Vector3::up();
  force = WindForce(apparent, boom->GetTransform().Right(), up, area_);
  boom->AddForceAtPosition(force, at);
}

void Sail::FrameTick() {
  const float a = Strength(force.Magnitude());
  engine::Vector3 right = boom_ ? boom_->GetTransform().Right() : GetTransform().Right();
  // The factor 100 makes this nearly a sign, yet it still passes smoothly through 0.
  const float side = std::clamp(engine::Vector3::Dot(right, force.Normalized()) * 100, -1.0f, 1.0f);
  const engine::Vector3 boomVelocity = boom_ ? boom_->GetPointVelocity(ForcePosition()) : engine::Vector3();
  const float o = std::fabs(engine::Vector3::Dot(right, (wind_ - boomVelocity).Normalized()));
  // o and q are the across and along shares of the wind, such as 0.6 and 0.8. The max keeps
  // rounding from putting a negative number under the root.
  const float q = std::sqrt(std::max(0.0f, 1 - o * o));
  const float t = static_cast<float>(engine::Time::TimeSinceStart());
  const float dt = lastFrameTime - t;
  lastFrameTime = t;
  phaseOpen += 100 * a * a * dt;
  phaseFill += 5 * a * dt;
  const float fill = Smoothing::SmoothValue(smoothFill, a * side * o);
  const float open = Smoothing::SmoothValue(smoothOpen, a * side * q);
  SetSignedShape(0, fill * 150 + std::sin(phaseFill) * engine::Mathf::Lerp(5, 0, 10 * a));
  SetSignedShape(2, open * 150 + std::sin(phaseOpen) * engine::Mathf::Lerp(10, 5, a));
  if (Sound2* s = sailSound_.Get()) {
    s->SetPitch(SoundPitch(a));
    s->SetVolume(SoundVolume(a));
  }
}
