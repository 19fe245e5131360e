#pragma once
// Base of everything attached to an object. The engine calls the hooks; all are empty by default.
// Order between component types follows each type's execution order (Engine::SetExecutionOrder),
// then the order in which components were added.
#include <cstdint>
#include <type_traits>

#include "engine/scene/ComponentClass.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {

class Collider;
struct Contact;
class Camera;

class Component : public Lifetime {
 public:
  Component() = default;
  ~Component() override = default;

  Object& GetObject() const { return *object_; }
  /// False only for a component made on its own (the scene saver's default of a type).
  bool HasObject() const { return object_ != nullptr; }
  Transform& GetTransform() const { return object_->GetTransform(); }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  /// Enabled and its object active in the hierarchy: the state in which ticks arrive.
  bool IsActiveAndEnabled() const { return enabled_ && object_ && object_->ActiveInHierarchy(); }

  // --- lifecycle hooks ---
  // The frame loop does not call FrameTick, PhysicsTick or AfterFrameTick on a class that
  // leaves them as they are here (see ComponentClass).
  virtual void OnBuilt() {}
  virtual void OnActivated() {}
  virtual void OnDeactivated() {}
  virtual void OnFirstFrame() {}
  virtual void FrameTick() {}
  virtual void PhysicsTick() {}
  virtual void AfterFrameTick() {}
  virtual void OnDestroyed() {}
  virtual void OnAppQuit() {}
  virtual void OnAppFocus(bool /*focused*/) {}

  // --- physics hooks (delivered by engine/physics after each integration) ---
  virtual void OnZoneEnter(Collider& /*other*/) {}
  virtual void OnZoneStay(Collider& /*other*/) {}
  virtual void OnZoneExit(Collider& /*other*/) {}
  virtual void OnContactEnter(const Contact& /*contact*/) {}
  virtual void OnContactStay(const Contact& /*contact*/) {}
  virtual void OnContactExit(const Contact& /*contact*/) {}
  virtual void OnJointBroken(float /*breakForce*/) {}

  // --- renderer hooks ---
  virtual void OnRendererVisible() {}
  virtual void OnRendererHidden() {}
  virtual void OnCameraPreCull(Camera& /*camera*/) {}
  virtual void OnCameraPreRender(Camera& /*camera*/) {}
  virtual void OnCameraPostRender(Camera& /*camera*/) {}

  // --- routines ---
  /// Starts a routine owned by this component: it runs at once up to its first wait and stops
  /// (its locals destroyed) when the object is deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  /// The table of this component's concrete class (see ComponentClass).
  ComponentClass& Class() const {
    if (!class_) class_ = &ComponentClass::Of(*this);
    return *class_;
  }

 private:
  friend class Engine;
  friend class Object;
  Object* object_ = nullptr;
  mutable ComponentClass* class_ = nullptr;
  bool enabled_ = true;
  bool built_ = false;       // OnBuilt has run
  bool activated_ = false;   // between OnActivated and OnDeactivated
  bool started_ = false;     // OnFirstFrame has run (or been queued and dropped)
  bool startQueued_ = false;
  bool destroyed_ = false;   // Destroy was called
  int order_ = 0;
  uint64_t seq_ = 0;
};

/// The component as a T (its class, a base or an interface), or nullptr: what dynamic_cast<T*>
/// answers, from the class's table after the first question.
template <typename T>
T* ComponentCast(Component* c) {
  if constexpr (std::is_base_of_v<T, Component>) {
    return c;
  } else {
    if (!c) return nullptr;
    ComponentClass& k = c->Class();
    const int id = CastTypeId<std::remove_cv_t<T>>();
    std::ptrdiff_t off = k.Offset(id);
    if (off == ComponentClass::kUnknown) {
      T* t = dynamic_cast<T*>(c);
      k.RememberOffset(id, t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : ComponentClass::kAbsent);
      return t;
    }
    if (off == ComponentClass::kAbsent) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + off);
  }
}

}  // namespace engine
