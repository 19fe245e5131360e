#pragma once
// Starts and stops a sound with a signal: a servo's motor sound follows the servo's motor output
// (start, loop while on, stop clip when it goes off). On at an input of magnitude 0.5 or more,
// either sign. The emitter is the one the level sets, else the Sound2 on the node's own object;
// without an emitter a motor sound (ServoSound: start clip, loop, end clip), the one the level
// sets or the node object's own, runs instead. It runs on every peer; resets play no part.
#include "engine/scene/Ref.h"
#include "levelkit/Node.h"

class ServoSound;
class Sound2;

namespace FloppetAPI {

class SignalSoundLoop : public Node {
 public:
  NodeInput input;
  engine::Ref<Sound2> sound2;
  /// Used only without `sound2`.
  engine::Ref<ServoSound> servoSound;
  bool knownState = false;

  /// The node's own enabling, then the own object's emitter (or motor sound) when none is set.
  void OnActivated() override;
  /// On an edge: Play (not forced to loop; a motor sound with no timed stop) when it turned on,
  /// Stop when it turned off.
  void Process() override;
};

}  // namespace FloppetAPI
