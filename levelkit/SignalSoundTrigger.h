#pragma once
// A one-shot on a rising signal: a lever's click, a button's press. The emitter is the Sound2 on
// the node's own object (it is taken at build time, whatever the level set). It runs on every
// peer and follows the signal it is given there, so a client hears what its replicated signals
// do. A signal that is already on when the level starts or resets only sets the known state.
#include "engine/scene/Ref.h"
#include "levelkit/Node.h"

class Sound2;

namespace FloppetAPI {

class SignalSoundTrigger : public Node {
 public:
  NodeInput input;
  /// The last state seen: on at an input of 0.5 or more (a negative input is off).
  bool knownState = false;
  engine::Ref<Sound2> sound2;

  /// Runs in the frame queue; takes the own object's emitter (logs when there is none).
  void OnBuilt() override;
  /// On a rising edge outside a reset: one one-shot at volume 1, pitch 1, no delay.
  void Process() override;
};

}  // namespace FloppetAPI
