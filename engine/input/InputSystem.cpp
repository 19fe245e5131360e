/*
 * Adds itself to the engine for its own lifetime and turns the frame and physics-step callbacks
 * into input samples.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"

namespace engine {

InputSystem::InputSystem(Engine& engine, Input& input, bool pollPlatformEvents)
    : engine_(&engine), input_(&input), poll_(pollPlatformEvents) {
  engine_->AddSystem(this);
}

// The engine must outlive this object, as it is called here.
InputSystem::~InputSystem() { engine_->RemoveSystem(this); }

void InputSystem::BeforeFrame() {
  if (poll_) input_->PollPlatformEvents();
  input_->SetTime(engine_->UnscaledTime());
  input_->SampleFrame();
}

void InputSystem::BeforePhysicsStep() { input_->SampleStep(); }

}  // namespace engine
