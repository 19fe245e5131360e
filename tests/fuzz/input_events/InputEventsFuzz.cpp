// Arbitrary platform events through the input layer: every event kind it handles, with any
// field values, followed by samples, an action set that listens and reads, and the
// keyboard-and-mouse feed. Nothing may crash or read outside an event.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/input/Input.h"
#include "engine/input/InputAction.h"

namespace {

constexpr Uint32 kTypes[] = {
    SDL_KEYDOWN, SDL_KEYUP, SDL_TEXTINPUT, SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN,
    SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_FINGERDOWN, SDL_FINGERMOTION, SDL_FINGERUP,
    SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP,
    SDL_CONTROLLERDEVICEREMOVED, SDL_WINDOWEVENT,
};

}  // namespace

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

  const size_t chunk = 1 + sizeof(SDL_Event);
  for (size_t off = 0; off + 1 <= size; off += chunk) {
    uint8_t head = data[off];
    SDL_Event e;
    std::memset(&e, 0, sizeof(e));
    size_t n = std::min(sizeof(SDL_Event), size - off - 1);
    std::memcpy(&e, data + off + 1, n);
    e.type = kTypes[head % (sizeof(kTypes) / sizeof(kTypes[0]))];
    input.ProcessEvent(&e);
    if (head & 0x80) input.Update();
    if (head & 0x40) a.ListenForBinding();
    if ((head & 0x30) == 0x30)
      input.SetUpdateMode(input.UpdateMode() == engine::InputUpdateMode::Frame
                              ? engine::InputUpdateMode::PhysicsStep
                              : engine::InputUpdateMode::Frame);
    if ((head & 0x0f) == 0x0f) input.SetTouchControlsEnabled(!input.TouchControlsEnabled());
  }
  input.Update();
  return 0;
}
