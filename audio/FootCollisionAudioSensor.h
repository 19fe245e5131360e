#pragma once
// A foot's collision sounds: footsteps. Each step the foot reports is shaped by how fast the
// figure goes: a slow shuffle sounds lower than a run (on gravel much lower), every step varies
// a little in pitch and level, then it is reported as any body's contact. A foot that belongs to
// no figure stays silent. Main thread only.
#include "audio/CollisionAudioSensor.h"
#include "engine/scene/Ref.h"

class Floppet;

class FootCollisionAudioSensor : public CollisionAudioSensor {
 public:
  engine::Ref<Floppet> floppet;

  void OnActivated() override;
  using CollisionAudioSensor::ReportCollision;
  bool ReportCollision(SurfaceType surf1, SurfaceType surf2, const engine::Vector3& pos, float impulse,
                       float normalVelocity, float tangentVelocity, float volume, float pitch) override;

  /// lerp(targetFrom, targetTo, inverse-lerp(sourceFrom, sourceTo, value)), both clamped; a
  /// value below sourceFrom counts as 0.
  static float Map(float value, float sourceFrom, float sourceTo, float targetFrom, float targetTo);
  /// The step's pitch before its random spread: from 0.9 (0.5 on gravel) at a standstill up to 1
  /// at a pace of 2 m/s.
  static float PaceFactor(float pace, SurfaceType ground);
  /// The figure's pace for the step's pitch: the slower of what the stick asks and how fast the
  /// figure moves across the ground.
  float Pace() const;
};
