/*
 * Compares the figure's state and position with the previous frame's, and books distance, height
 * or a jump when they change. A hook that is not set loses its credit, but measuring goes on.
 */
#include "character/StatMonitorFloppet.h"

#include <cmath>

#include "character/Floppet.h"
#include "character/FloppetHooks.h"

void StatMonitorFloppet::OnBuilt() { floppet.Reset(GetObject().GetComponent<Floppet>()); }

void StatMonitorFloppet::FrameTick() {
  if (!floppet) floppet.Reset(GetObject().GetComponent<Floppet>());
  Floppet* f = floppet.Get();
  if (!f) return;
  const engine::Vector3 pos = f->GetTransform().Position();
  const FloppetState state = f->state;

  if (state == FloppetState::Walk && oldState != FloppetState::Walk) walkStartPos = pos;
  if (oldState == FloppetState::Walk) {
    const float dx = pos.x - walkStartPos.x, dz = pos.z - walkStartPos.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    if (state == FloppetState::Walk) {
      if (d > kWalkPiece) {
        if (FloppetHooks::addTravel) FloppetHooks::addTravel(*f, d);
        // The new piece starts where the last was booked, so a piece of 10.3 m is credited whole
        // and no remainder is lost.
        walkStartPos = pos;
      }
    } else if (d > kMinWalkEnd && FloppetHooks::addTravel) {
      FloppetHooks::addTravel(*f, d);
    }
  }

  // A climb counts when it ends on the feet; sliding or falling off it earns nothing.
  if (oldState == FloppetState::Climb &&
      (state == FloppetState::Idle || state == FloppetState::Walk || state == FloppetState::Jump)) {
    // Must run before the jump block below, which overwrites climbStartPos: a climb that ends in a
    // jump is still measured from its own base.
    const float up = pos.y - climbStartPos.y;
    if (up > 0 && FloppetHooks::addClimb) FloppetHooks::addClimb(*f, up);
  }

  // A climb is measured from where its jump or climb began; the base follows the figure down.
  if (state == FloppetState::Jump && oldState != FloppetState::Jump) {
    climbStartPos = oldPos;
    if (FloppetHooks::increaseJumpCount) FloppetHooks::increaseJumpCount(*f);
  }
  if (state == FloppetState::Climb) {
    const bool fromClimbOrJump = oldState == FloppetState::Climb || oldState == FloppetState::Jump;
    // A jump from height 0 that turns into a climb at 1.5 keeps base 0, so ending at 3 credits 3.
    if (!fromClimbOrJump || pos.y < climbStartPos.y) climbStartPos = oldPos;
  }

  // Stored last, since everything above reads these as the previous frame.
  oldState = state;
  oldPos = pos;
}
