#pragma once
// The decisions of the credits fall, as pure functions the experience calls every frame: how the
// state moves on with the lowest figure's height over the floor, and how a slab (or the floor) is
// steered under the falling group while it is still far below.
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace FloppetAPI {

/// The fall, in the order it runs; written on the network in 2 bits.
enum class CreditsState : uint8_t { Falling = 0, NearGround = 1, Ground = 2, FadeOut = 3 };

/// The next state for a lowest figure `d` metres above the floor (negative below), standing on
/// something or not. Several steps may follow at once: Falling -> NearGround below 20 m ->
/// Ground below 2 m while on the ground -> FadeOut below -20 m. Only forward.
CreditsState AdvanceCreditsState(CreditsState state, float d, bool onGround);

/// A figure as the steering sees it: its position and the yaw its player looks along (degrees).
struct CreditsFigurePose {
  engine::Vector3 position;
  float yaw = 0;
};

/// Where the group wants the slabs: between the highest and the lowest figure at this fraction
/// (0.5 for a group within 20 m, toward the lowest figure as the group spreads).
float CreditsAlignFraction(float highY, float lowY);

/// One frame's steering of an object at (position, rotation) toward the group. Returns false and
/// leaves both untouched when the object is level with or above the target (less than 1 m
/// below it) or, outside a snap, while the lowest figure is within 5 m above it; else moves it
/// horizontally toward the target by 0.3 x InverseLerp(5, showAhead, lowest figure's height
/// over it) (all the way on a snap) and turns it toward the group's yaw by that fraction squared.
bool AlignCredits(engine::Vector3& position, engine::Quaternion& rotation, const CreditsFigurePose& low,
                  const CreditsFigurePose& high, bool snap, float showAhead);

}  // namespace FloppetAPI
