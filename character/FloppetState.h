#pragma once
// The figure's movement state. Only the simulating peer keeps it; states 7..9 are treated alike
// (limp, no grabbing) wherever they are tested.
enum class FloppetState {
  Idle = 0,
  Walk = 1,
  Climb = 2,
  Jump = 3,
  Slide = 4,
  Fall = 5,
  FreeFall = 6,
  Unconscious = 7,
  Dead = 8,
  Spawning = 9,
};
