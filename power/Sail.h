#pragma once
// The light-weight boat sail. Each physics step the apparent wind at the force point (the true
// wind minus the boom's motion there) becomes one force on the boom: across the boom, to the lee
// side, tilted up a little toward the boat's up, growing with the square of the wind and with
// how squarely it meets the boom (a wind along the boom gives nothing). Each rendered frame the
// force's strength shapes the skinned sail through four blend shapes (filled and opened to
// either side, fluttering less as it fills) and drives the wind-in-sail sound.
//
// No authority test: the force acts where the boom is simulated; shape and sound are worked out
// on every peer. A sleeping boom is left alone. Main thread.
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
class RigidBody;
class SkinnedMeshRenderer;
}  // namespace engine
class Sound2;

class Sail : public engine::Component {
 public:
  /// The force (newtons) at which the sail looks and sounds full.
  static constexpr float kFullForce = 2000;

  // --- settings ---
  engine::Ref<engine::SkinnedMeshRenderer> Skin() const { return skin_; }
  void SetSkin(engine::Ref<engine::SkinnedMeshRenderer> s) { skin_ = s; }
  float Area() const { return area_; }
  void SetArea(float a) { area_ = a; }
  /// The true wind velocity, world space.
  engine::Vector3 Wind() const { return wind_; }
  void SetWind(const engine::Vector3& w) { wind_ = w; }
  engine::Ref<engine::RigidBody> Boom() const { return boom_; }
  void SetBoom(engine::Ref<engine::RigidBody> b) { boom_ = b; }
  engine::Ref<engine::RigidBody> Boat() const { return boat_; }
  void SetBoat(engine::Ref<engine::RigidBody> b) { boat_ = b; }
  engine::Ref<engine::Object> ForcePoint() const { return forcePoint_; }
  void SetForcePoint(engine::Ref<engine::Object> p) { forcePoint_ = p; }
  engine::Ref<Sound2> SailSound() const { return sailSound_; }
  void SetSailSound(engine::Ref<Sound2> s) { sailSound_ = s; }

  // --- run time ---
  std::vector<float> smoothFill, smoothOpen;
  /// The force of the last physics step.
  engine::Vector3 force;
  float phaseOpen = 0, phaseFill = 0, lastFrameTime = 0;

  void PhysicsTick() override;
  void FrameTick() override;

  /// The force the apparent wind `apparent` makes on a boom whose right direction is `right`,
  /// on a boat whose up direction is `up`.
  static engine::Vector3 WindForce(const engine::Vector3& apparent, const engine::Vector3& right,
                                   const engine::Vector3& up, float area);
  /// The sail's strength 0..1 from the force's magnitude: sqrt of its share of kFullForce.
  static float Strength(float forceMagnitude);
  /// Sound pitch and volume at strength `a`.
  static float SoundPitch(float a);
  static float SoundVolume(float a);
  /// Blend shape `baseIdx` gets `value` and shape `baseIdx` + 1 gets -`value`, each clamped to
  /// [0, 100].
  void SetSignedShape(int baseIdx, float value);

 private:
  engine::Vector3 ForcePosition() const;
  engine::Ref<engine::SkinnedMeshRenderer> skin_;
  float area_ = 1;
  engine::Vector3 wind_;
  engine::Ref<engine::RigidBody> boom_, boat_;
  engine::Ref<engine::Object> forcePoint_;
  engine::Ref<Sound2> sailSound_;
};
