#pragma once
// Starts an emitter when the level starts (its first frame), looped unless told otherwise.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Sound2;

class StartSoundTrigger : public engine::Component {
 public:
  engine::Ref<Sound2> sound2;
  bool loop = true;

  void OnFirstFrame() override;
};
