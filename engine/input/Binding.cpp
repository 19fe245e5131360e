/*
 * Turns a binding into display text or a number by switching on its kind, so only the field that
 * belongs to that kind is read. An empty binding falls out of each switch to "None" or 0.
 */
#include "engine/input/Binding.h"

#include "engine/input/Input.h"

namespace engine {

std::string Binding::Name() const {
  switch (kind_) {
    case BindingKind::DeviceControl: return std::string(ControlName(control_));
    case BindingKind::Key: return std::string(KeyName(key_));
    case BindingKind::MouseButton: return std::string(MouseButtonName(mouse_));
    case BindingKind::None: break;
  }
  return "None";
}

std::string Binding::DeviceName() const {
  switch (kind_) {
    case BindingKind::DeviceControl: return "Controller";
    case BindingKind::Key: return "Keyboard";
    case BindingKind::MouseButton: return "Mouse";
    case BindingKind::None: break;
  }
  return "None";
}

float Binding::GetValue(const Input& input, const InputDevice* device) const {
  switch (kind_) {
    case BindingKind::DeviceControl:
      // The device is tested before it is used, so a missing controller or an unset control reads
      // as 0. Keys and mouse buttons ignore the device.
      return device && control_ != InputControlType::None ? device->GetControl(control_).Value()
                                                          : 0.0f;
    case BindingKind::Key: return input.GetKey(key_) ? 1.0f : 0.0f;
    case BindingKind::MouseButton: return input.GetMouse().GetButton(mouse_) ? 1.0f : 0.0f;
    case BindingKind::None: break;
  }
  return 0.0f;
}

}  // namespace engine
