#include "engine/platform/Clipboard.h"

#include <SDL.h>

#include <mutex>

namespace engine {
namespace {

std::mutex gMutex;
std::string gLocal;

// SDL's clipboard needs its video system; we use it only when the game already started it, so a
// headless run never opens a display connection of its own.
bool SystemClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

bool Clipboard::SetText(std::string_view text) {
  std::string copy(text);
  {
    std::lock_guard lock(gMutex);
    gLocal = copy;
  }
  return SystemClipboard() && SDL_SetClipboardText(copy.c_str()) == 0;
}

std::string Clipboard::GetText() {
  if (SystemClipboard() && SDL_HasClipboardText()) {
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
  }
  std::lock_guard lock(gMutex);
  return gLocal;
}

}  // namespace engine
