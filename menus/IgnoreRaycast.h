#pragma once
// Lets pointer clicks through the graphics of its object and those below it: what lies behind
// takes them.
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

class IgnoreRaycast : public engine::Component, public engine::ICanvasRaycastFilter {
 public:
  /// Always false.
  bool IsRaycastLocationValid(engine::Vector2 /*screen*/, const engine::Camera* /*camera*/) const override {
    return false;
  }
};
