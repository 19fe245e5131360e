#pragma once
// The key of a magic lock: inert until the level powers it up (an event of the level calls
// PowerUp); from then on its lock draws it in and opens when it touches. Nothing powers it down.
#include "engine/scene/Component.h"

class MagicKey : public engine::Component {
 public:
  bool isPoweredUp = false;

  void PowerUp() { isPoweredUp = true; }
};
