#pragma once
// The action-binding layer: an action set owns named actions, each bound to controls of an input
// device, keys or mouse buttons, and two-axis actions that combine four actions. A set reads its
// own device when it has one, else whichever device is active. Every set is updated once per
// input sample by Input, so pressed/released edges are per sample.
//
// Rebinding by listening: an action listens for the next key, mouse button or controller control
// (past half-way); the set's listen options are asked (found), and the binding is then added or
// rejected (a duplicate on the same action, or in the same set). Listening ends with the first
// binding found.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Binding.h"
#include "engine/math/Vector2.h"

namespace engine {

class Input;
class InputActionSet;
class InputDevice;

enum class BindingRejection {
  None,               ///< rejected for no stated reason
  DuplicateOnAction,  ///< the action already has the binding
  DuplicateInSet,     ///< another action of the same set has it
};
std::string_view BindingRejectionName(BindingRejection r);

class InputAction;

/// How listening behaves and whom it tells. The handlers in effect when a binding is found are
/// the ones told about it, even if the found handler removes them.
struct BindingListenOptions {
  bool includeKeys = true;
  bool includeMouseButtons = true;
  bool includeControllers = true;
  /// 0: any number. At the limit the oldest binding is dropped for the new one.
  int maxAllowedBindings = 0;
  bool allowDuplicateBindingsPerSet = false;
  /// A binding already held by another action of the set moves to the listening action.
  bool unsetDuplicateBindingsOnSet = false;

  /// Answer true to take the binding, false to stop listening and keep the old bindings. Without
  /// a handler, Escape cancels and anything else is taken.
  std::function<bool(InputAction&, const Binding&)> onBindingFound;
  std::function<void(InputAction&, const Binding&)> onBindingAdded;
  std::function<void(InputAction&, const Binding&, BindingRejection)> onBindingRejected;
};

class InputAction {
 public:
  InputAction(InputActionSet& owner, std::string name);
  InputAction(const InputAction&) = delete;
  InputAction& operator=(const InputAction&) = delete;

  const std::string& Name() const { return name_; }
  InputActionSet& Owner() const { return *owner_; }

  /// Raw actions skip the dead-zone mapping below.
  bool raw = false;
  float lowerDeadZone = 0.0f;
  float upperDeadZone = 1.0f;

  // --- bindings ---
  /// A default binding: added now and restored by ResetBindings.
  void AddDefaultBinding(const Binding& b);
  /// False when the action already has it.
  bool AddBinding(const Binding& b);
  bool RemoveBinding(const Binding& b);
  void ClearBindings() { bindings_.clear(); }
  void ResetBindings() { bindings_ = defaults_; }
  bool HasBinding(const Binding& b) const;
  const std::vector<Binding>& Bindings() const { return bindings_; }
  const std::vector<Binding>& DefaultBindings() const { return defaults_; }

  // --- state of the present sample ---
  float Value() const { return value_; }
  float LastValue() const { return last_; }
  bool IsPressed() const { return value_ > 0.0f; }
  bool WasPressed() const { return value_ > 0.0f && !(last_ > 0.0f); }
  bool WasReleased() const { return !(value_ > 0.0f) && last_ > 0.0f; }
  uint64_t LastChangeTick() const { return lastChangeTick_; }

  // --- listening ---
  void ListenForBinding();
  void StopListeningForBinding();
  bool IsListeningForBinding() const;

  /// One sample (InputActionSet::Update); a disabled set reads 0.
  void Update(const Input& input, const InputDevice* device, uint64_t tick, bool enabled);
  void ClearEdges() { last_ = value_; }

 private:
  InputActionSet* owner_;
  std::string name_;
  std::vector<Binding> bindings_;
  std::vector<Binding> defaults_;
  float value_ = 0.0f;
  float last_ = 0.0f;
  uint64_t lastChangeTick_ = 0;
};

/// Four actions read as one 2D value: x = positive x − negative x, y likewise. Unless raw, the
/// vector is clamped to length 1 (a diagonal of two keys is not longer than a stick).
class InputTwoAxisAction {
 public:
  InputTwoAxisAction(InputAction& negativeX, InputAction& positiveX, InputAction& negativeY,
                     InputAction& positiveY)
      : negX_(&negativeX), posX_(&positiveX), negY_(&negativeY), posY_(&positiveY) {}

  bool raw = false;

  float X() const { return value_.x; }
  float Y() const { return value_.y; }
  Vector2 Value() const { return value_; }
  Vector2 LastValue() const { return last_; }
  bool IsPressed() const { return value_ != Vector2::zero(); }

  void Update();
  void ClearEdges() { last_ = value_; }

 private:
  InputAction* negX_;
  InputAction* posX_;
  InputAction* negY_;
  InputAction* posY_;
  Vector2 value_{};
  Vector2 last_{};
};

class InputActionSet {
 public:
  /// Joins the live input layer (Input::Instance) when there is one; a set with no input layer
  /// reads nothing until one exists and is given (Attach).
  InputActionSet();
  virtual ~InputActionSet();
  InputActionSet(const InputActionSet&) = delete;
  InputActionSet& operator=(const InputActionSet&) = delete;

  InputAction& CreateAction(std::string_view name);
  InputTwoAxisAction& CreateTwoAxisAction(InputAction& negativeX, InputAction& positiveX,
                                          InputAction& negativeY, InputAction& positiveY);
  InputAction* GetAction(std::string_view name) const;
  const std::vector<std::unique_ptr<InputAction>>& Actions() const { return actions_; }

  /// The device the set reads; none (the default) means whichever device is active.
  void SetDevice(std::shared_ptr<InputDevice> device) { device_ = device; }
  std::shared_ptr<InputDevice> Device() const { return device_.lock(); }
  /// What the set reads this sample: its own device while attached, else the active device.
  const InputDevice* ReadDevice() const;

  /// A disabled set reads every action as 0.
  bool enabled = true;
  BindingListenOptions listenOptions;
  InputAction* ListeningAction() const { return listening_; }

  /// Some action other than `except` holds the binding.
  InputAction* FindBinding(const Binding& b, const InputAction* except = nullptr) const;

  /// Called by Input once per sample.
  void Update(const Input& input, uint64_t tick);
  void ClearEdges();
  void Attach(Input* input);
  Input* AttachedInput() const { return input_; }

 private:
  friend class InputAction;
  void Listen(const Input& input);
  void TakeBinding(InputAction& action, const Binding& b);

  Input* input_ = nullptr;
  std::weak_ptr<InputDevice> device_;
  std::vector<std::unique_ptr<InputAction>> actions_;
  std::vector<std::unique_ptr<InputTwoAxisAction>> twoAxis_;
  InputAction* listening_ = nullptr;
};

}  // namespace engine
