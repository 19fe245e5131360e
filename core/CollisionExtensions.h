#pragma once
// Reading a collision report into speeds and an impulse (impact sounds, grab and ground tests).
#include <cstdint>
#include <functional>
#include <optional>

#include "core/CollisionReport.h"

/// The collision-sound settings found on the other collider's object or its parents.
struct CollisionSoundSettings {
  int32_t id = 2147483647;
  float volume = 1.0f;
  float pitch = 1.0f;
};

struct CollisionAnalysis {
  engine::Vector3 pos;
  float impulse = 0.0f;
  float normalVelocity = 0.0f;
  float tangentVelocity = 0.0f;
  const engine::PhysicsMaterial* mat1 = nullptr;
  const engine::PhysicsMaterial* mat2 = nullptr;
  int32_t id2 = 2147483647;  ///< the largest int: no sound sensor
  float volume2 = 1.0f;
  float pitch2 = 1.0f;
};

struct CollisionExtensions {
  /// Looks up the collision-sound sensor among the parents of a contact's other collider.
  using SoundLookup = std::function<std::optional<CollisionSoundSettings>(const ContactPointReport&)>;

  /// The first contact's point (zero for a report without contacts).
  static engine::Vector3 GetPoint(const CollisionReport& collision);
  /// The impulse, turned to point along the first contact's normal.
  static engine::Vector3 GetImpulse(const CollisionReport& collision);
  /// (normal speed, tangent speed, impulse length) of the contact with the highest positive
  /// normal speed; (0, 0, impulse) when no contact approaches.
  static engine::Vector3 GetNormalTangentVelocitiesAndImpulse(const CollisionReport& collision);
  /// As above, plus the winning contact's point, materials and the other side's sound settings.
  static CollisionAnalysis Analyze(const CollisionReport& collision, const SoundLookup& findSound = {});
};
