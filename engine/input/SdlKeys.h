#pragma once
// Translation of SDL's key symbols to our key codes (used by Input's event handling only).
#include <SDL.h>

#include "engine/input/KeyCode.h"

namespace engine {

KeyCode KeyFromSdl(SDL_Keycode sym);
/// The SDL symbol of one of our keys (tests synthesise events with it); SDLK_UNKNOWN for None.
SDL_Keycode SdlFromKey(KeyCode key);

}  // namespace engine
