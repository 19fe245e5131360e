#pragma once
// Shared setup of the input tests: platform events (from the one injector in tests/support) and
// stick bindings.
#include <string>

#include "engine/input/Input.h"
#include "engine/input/InputAction.h"
#include "tests/support/SdlEvents.h"

namespace engine::testing_support {

using floppet_test::FingerEvent;
using floppet_test::FingerPhase;
using floppet_test::KeyEvent;
using floppet_test::MouseButtonEvent;
using floppet_test::MouseMotion;
using floppet_test::PadAxis;
using floppet_test::PadButton;
using floppet_test::SdlEvent;
using floppet_test::Send;
using floppet_test::TextEvent;
using floppet_test::UseHeadlessSdl;
using floppet_test::VirtualPad;
using floppet_test::WheelEvent;

/// Four actions "<prefix> Left/Right/Down/Up" bound to the four directions of one stick, and
/// their two-axis action, as the figure's controls bind walking and looking.
struct StickActions {
  InputAction* left;
  InputAction* right;
  InputAction* down;
  InputAction* up;
  InputTwoAxisAction* axis;
};

inline StickActions BindStick(InputActionSet& set, const std::string& prefix, StickId stick) {
  bool l = stick == StickId::Left;
  StickActions a{};
  a.left = &set.CreateAction(prefix + " Left");
  a.right = &set.CreateAction(prefix + " Right");
  a.down = &set.CreateAction(prefix + " Down");
  a.up = &set.CreateAction(prefix + " Up");
  using T = InputControlType;
  a.left->AddDefaultBinding(Binding::Control(l ? T::LeftStickLeft : T::RightStickLeft));
  a.right->AddDefaultBinding(Binding::Control(l ? T::LeftStickRight : T::RightStickRight));
  a.down->AddDefaultBinding(Binding::Control(l ? T::LeftStickDown : T::RightStickDown));
  a.up->AddDefaultBinding(Binding::Control(l ? T::LeftStickUp : T::RightStickUp));
  a.axis = &set.CreateTwoAxisAction(*a.left, *a.right, *a.down, *a.up);
  return a;
}

}  // namespace engine::testing_support
