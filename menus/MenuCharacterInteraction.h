#pragma once
// Lets the player poke the figure standing behind the main and play menus: a tap (or a click)
// on one of its body parts pushes that part along world +Z for a short while, unless it already
// spins fast. The state is static; only the one screen that is up drives it, once per physics
// step. Main thread only.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Ref.h"

class MenuCharacterInteraction {
 public:
  /// Push force, physics units, along world +Z.
  static constexpr float forceMagnitude = 1000;
  /// Longest ray from the camera, metres.
  static constexpr float maxRaycastDistance = 100;
  /// How long one push lasts, seconds of physics time.
  static constexpr float hitDuration = 0.12f;
  /// No push while the touched part spins at this many radians per second or more.
  static constexpr float angularVelocityLimit = 10;
  /// The collision layer of the figure's parts ("Player").
  static constexpr int kPlayerLayer = 9;

  /// Physics time until which the current push lasts; 0 at start.
  static double hitEndTime;
  static engine::Ref<engine::RigidBody> playerBody;
  static engine::Vector3 hitPosition;

  /// One physics step: continues a running push, or looks for a new tap or click (the first
  /// touch, else the mouse position when the left button went down) on the figure through the
  /// main camera.
  static void CheckForInputAndApplyForce();
  static void ResetStatics();
};
