#pragma once
// Plugs the input layer into the engine loop: the frame view of keyboard, mouse and touches is
// sampled at the start of every rendered frame and the step view at the start of every physics
// step; controllers and action sets go with the frame in menu mode and with the step in play
// mode (Input::UpdateMode).
// Platform events are forwarded by the window side before the frame starts; with
// `pollPlatformEvents` (headless runs) this system pumps SDL's queue itself.
#include "engine/scene/EngineSystem.h"

namespace engine {

class Engine;
class Input;

class InputSystem : public EngineSystem {
 public:
  InputSystem(Engine& engine, Input& input, bool pollPlatformEvents = false);
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  void BeforeFrame() override;
  void BeforePhysicsStep() override;

 private:
  Engine* engine_;
  Input* input_;
  bool poll_;
};

}  // namespace engine
