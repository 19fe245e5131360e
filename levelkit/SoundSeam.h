#pragma once
// Where a level's mechanisms will play their sounds (a servo's motor sound, a lever's or
// button's click) until the game's sound emitters are bound to the kit: a node that follows a
// motor signal and a speed signal and records what it would tell its emitter. `motor` rising to
// on plays (Play(0): no timed stop), falling stops; `velocity` sets the pitch factor. Tests and
// the developer overlay read `calls`.
#include <string>
#include <vector>

#include "levelkit/Node.h"

namespace FloppetAPI {

class SoundSeam : public Node {
 public:
  /// On (>= 0.5) while the sound should play: a servo's motor, a lever's or button's signal.
  NodeInput motor;
  /// The pitch factor's source (a servo's velocity); unlinked it stays 1.
  NodeInput velocity;
  /// Pitch factor = basePitch + pitchPerVelocity x velocity.
  float basePitch = 1;
  float pitchPerVelocity = 0;

  /// True from Play until Stop.
  bool isPlaying = false;
  float pitch = 1;
  /// "Play", "Stop", "SetPitch <factor>", in order.
  std::vector<std::string> calls;

  void Process() override;
  void Play(float stopIn);
  void Stop();
  void SetPitch(float factor);
};

}  // namespace FloppetAPI
