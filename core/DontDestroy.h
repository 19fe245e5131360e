#pragma once
// Keeps the object it sits on alive across scene loads.
#include "engine/scene/Component.h"

class DontDestroy : public engine::Component {
 public:
  void OnActivated() override;
};
