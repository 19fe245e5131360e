#pragma once
// Something that cools a flammable object it touches (water, sand): only its cooling amount.
#include "engine/scene/Component.h"

class FlammableExtinguisher : public engine::Component {
 public:
  float Cooling() const { return cooling_; }
  void SetCooling(float c) { cooling_ = c; }

 private:
  float cooling_ = 0.1f;
};
