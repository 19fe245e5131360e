#pragma once
// Lets another object's collider shatter a Voronoi plate: a frame around a pane, a lever arm
// that swings into it, a floor under it. Contacts on this object are gathered by the plate's own
// impulse rule (threshold, hitter hardness, strongest point) and, once per physics step, two
// consecutive steps above `breakTreshold` shatter the plate at the strongest point. Only the
// authoritative side shatters (ShatterLocal does nothing on a client), so a client merely
// gathers. There is no crack, no lifetime sum and no fallback point: a linked hit either
// shatters the plate or leaves no trace. Main thread only.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class VoronoiShatter;

class VoronoiShatterLinked : public engine::Component {
 public:
  engine::Ref<VoronoiShatter> toShatter;
  /// Contacts with a smaller impulse are ignored (one exactly at it counts).
  float impulseTreshold = 10;
  /// Weighted impulse of two consecutive steps that shatters the plate.
  float breakTreshold = 100;
  /// Weight of a figure's impulses; 0: figures never shatter through this collider.
  float floppetHardness = 0;

  // --- state ---
  engine::Vector3 adjustedImpulse;
  engine::Vector3 lastFrameImpact;
  engine::Vector3 maxImpactPoint;
  float maxImpact = 0;

  void OnContactEnter(const engine::Contact& contact) override;
  void OnContactStay(const engine::Contact& contact) override;
  void PhysicsTick() override;
  /// Gathers one contact's weighted impulse.
  void HandleCollision(const engine::Contact& contact);

 private:
  bool PlateShattered() const;
};
