#pragma once
// A facility that plugs into the frame loop (physics, network, renderer, audio). Systems run in
// the order they were added; each hook is empty by default.
namespace engine {

class Object;
class Component;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Start of a rendered frame, before any physics step (network receive).
  virtual void BeforeFrame() {}
  /// Start of a physics step, before any PhysicsTick.
  virtual void BeforePhysicsStep() {}
  /// The integration of one physics step of dt seconds.
  virtual void Integrate(float /*dt*/) {}
  /// After the integration: contact and zone hooks, joint breaks.
  virtual void AfterIntegrate() {}
  /// After every component's AfterFrameTick (network flush).
  virtual void AfterFrame() {}
  /// Drawing, last in the frame.
  virtual void Render() {}
  /// A component is being torn down (deactivated or destroyed); drop anything that points at it.
  virtual void OnComponentDeactivated(Component& /*c*/) {}
  virtual void OnObjectDestroyed(Object& /*o*/) {}
};

}  // namespace engine
