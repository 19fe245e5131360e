#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context, resizable, with a fullscreen
// toggle and vsync. It owns the SDL event pump: PumpEvents() handles the window's own events
// (close, resize) and hands every SDL event, untouched, to the subscribers of `sdlEvents` as an
// opaque pointer to an SDL_Event (the input layer casts it back). SDL headers stay out of here.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/ScreenState.h"

namespace engine {

struct WindowOptions {
  std::string title = "Floppet";
  int width = 1280;
  int height = 720;
  bool resizable = true;
  bool fullscreen = false;
  bool vsync = true;
  bool hidden = false;
};

class Window {
 public:
  /// Opens the window and its GL context; throws std::runtime_error("No display: ...") when SDL
  /// has no video device or the context cannot be made.
  static std::unique_ptr<Window> Open(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Size in window units and in drawable pixels.
  int Width() const;
  int Height() const;
  int DrawableWidth() const;
  int DrawableHeight() const;

  /// Diagonal DPI the display reports (160, a phone's baseline density, when it reports none).
  float DisplayDpi() const;
  /// The current mode of the display the window is on; false (outputs untouched) when SDL
  /// cannot tell.
  bool DisplayMode(int& width, int& height, int& refreshRate) const;
  /// Every mode the window's display offers, as SDL lists them (largest first); empty when SDL
  /// cannot tell.
  std::vector<Resolution> DisplayModes() const;
  /// Whether the system may blank the display or start its screen saver while the game runs
  /// (SDL keeps it awake unless told otherwise).
  bool ScreenSaverEnabled() const;
  void SetScreenSaverEnabled(bool on);

  bool Fullscreen() const { return fullscreen_; }
  /// Desktop-sized borderless fullscreen on or off; returns success.
  bool SetFullscreen(bool on);
  bool ToggleFullscreen() { return SetFullscreen(!fullscreen_); }
  bool VSync() const { return vsync_; }
  void SetVSync(bool on);
  void SetTitle(const std::string& title);

  /// Drains SDL's queue: every event goes to `sdlEvents`; a quit or window close sets
  /// CloseRequested(); a resize raises `resized` with the new drawable size.
  void PumpEvents();
  bool CloseRequested() const { return closeRequested_; }
  void ClearCloseRequest() { closeRequested_ = false; }
  void SwapBuffers();

  /// The SDL_Window* (for the GL device).
  void* NativeHandle() const { return window_; }

  Event<const void*> sdlEvents;
  Event<int, int> resized;

 private:
  Window() = default;
  void* window_ = nullptr;   // SDL_Window*
  void* context_ = nullptr;  // SDL_GLContext
  bool fullscreen_ = false;
  bool vsync_ = true;
  bool closeRequested_ = false;
};

}  // namespace engine
