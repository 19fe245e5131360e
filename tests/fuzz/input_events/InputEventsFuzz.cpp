// Arbitrary platform events through the input layer: every event kind it handles, with any
// field values, followed by samples, an action set that listens and reads, and the
// keyboard-and-mouse feed. Nothing may crash or read outside an event.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/input/Input.h"
#include "engine/input/InputAction.h"
#include "tests/support/SdlEvents.h"

namespace {

using floppet_test::EventKind;
// The head byte of each record picks an entry modulo the table's size, now 15. Adding or
// reordering entries therefore changes which events a saved input produces.
constexpr EventKind kKinds[] = {
    EventKind::KeyDown, EventKind::KeyUp, EventKind::TextInput, EventKind::MouseMotion,
    EventKind::MouseButtonDown, EventKind::MouseButtonUp, EventKind::MouseWheel,
    EventKind::FingerDown, EventKind::FingerMotion, EventKind::FingerUp, EventKind::ControllerAxis,
    EventKind::ControllerButtonDown, EventKind::ControllerButtonUp, EventKind::ControllerRemoved,
    EventKind::Window,
};

}  // namespace

// Builds a fresh input layer per call, so no state of these objects carries over between inputs.
// One action is bound to a key and the other to a controller control, so both kinds of event have
// a binding to meet.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Input input(false);
  for (int i = 0; i < 3; ++i) input.AttachDevice("Pad", i);
  engine::InputActionSet set;
  engine::InputAction& a = set.CreateAction("A");
  engine::InputAction& b = set.CreateAction("B");
  a.AddDefaultBinding(engine::Binding::Key(engine::KeyCode::Space));
  b.AddDefaultBinding(engine::Binding::Control(engine::InputControlType::Action1));
  set.CreateTwoAxisAction(a, b, a, b);
  input.SetMouseAsTouch(true);

  const size_t chunk = 1 + floppet_test::SdlEvent::kSize;
  // Each record is a head byte plus up to kSize event bytes. The last may be cut short, even to
  // the head alone, and then n is 0.
  for (size_t off = 0; off + 1 <= size; off += chunk) {
    uint8_t head = data[off];
    size_t n = std::min(floppet_test::SdlEvent::kSize, size - off - 1);
    uint32_t type = floppet_test::EventType(kKinds[head % (sizeof(kKinds) / sizeof(kKinds[0]))]);
    floppet_test::Send(input, floppet_test::RawEvent(type, {data + off + 1, n}));
    // These flags share the head byte with the event kind, so they combine: 0x30 sends kind 48 %
    // 15 = 3, MouseMotion, and switches the update mode; 0xFF sends KeyDown and triggers all four
    // steps.
    if (head & 0x80) input.Update();
    if (head & 0x40) a.ListenForBinding();
    if ((head & 0x30) == 0x30)
      input.SetUpdateMode(input.UpdateMode() == engine::InputUpdateMode::Frame
                              ? engine::InputUpdateMode::PhysicsStep
                              : engine::InputUpdateMode::Frame);
    if ((head & 0x0f) == 0x0f) input.SetTouchControlsEnabled(!input.TouchControlsEnabled());
  }
  // Gives events sent after the last flagged Update a sample too.
  input.Update();
  return 0;
}
