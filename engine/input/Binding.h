#pragma once
// One binding of an input action: a controller control, a key or a mouse button. Value type;
// two bindings are equal when they name the same thing.
#include <string>

#include "engine/input/InputControl.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Mouse.h"

namespace engine {

class Input;
class InputDevice;

enum class BindingKind { None, DeviceControl, Key, MouseButton };

class Binding {
 public:
  Binding() = default;
  static Binding Control(InputControlType control) {
    Binding b;
    b.kind_ = BindingKind::DeviceControl;
    b.control_ = control;
    return b;
  }
  static Binding Key(KeyCode key) {
    Binding b;
    b.kind_ = BindingKind::Key;
    b.key_ = key;
    return b;
  }
  static Binding Mouse(MouseButton button) {
    Binding b;
    b.kind_ = BindingKind::MouseButton;
    b.mouse_ = button;
    return b;
  }

  BindingKind Kind() const { return kind_; }
  InputControlType ControlType() const { return control_; }
  KeyCode KeyCodeValue() const { return key_; }
  MouseButton MouseButtonValue() const { return mouse_; }

  /// What the binding is shown as: "Space", "Left Trigger", "Left Mouse Button".
  std::string Name() const;
  /// The kind of device it reads: "Keyboard", "Mouse", "Controller".
  std::string DeviceName() const;

  /// The binding's value 0..1 in the present sample; controller controls are read from `device`
  /// (no device: 0).
  float GetValue(const Input& input, const InputDevice* device) const;

  bool operator==(const Binding& o) const {
    if (kind_ != o.kind_) return false;
    switch (kind_) {
      case BindingKind::DeviceControl: return control_ == o.control_;
      case BindingKind::Key: return key_ == o.key_;
      case BindingKind::MouseButton: return mouse_ == o.mouse_;
      case BindingKind::None: return true;
    }
    return false;
  }

 private:
  BindingKind kind_ = BindingKind::None;
  InputControlType control_ = InputControlType::None;
  KeyCode key_ = KeyCode::None;
  MouseButton mouse_ = MouseButton::Left;
};

}  // namespace engine
