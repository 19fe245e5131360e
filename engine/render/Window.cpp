/*
 * Wraps one SDL window and its OpenGL context. Open acquires the SDL subsystems, then the window,
 * then the context, and a failure after the first step releases what is already held before it
 * throws; the destructor releases in the opposite order. Size and display queries ask SDL afresh
 * at each call, while fullscreen, vsync and the close request are flags kept in the object.
 * PumpEvents turns SDL's queue into the close flag and the two events, so a close or resize is
 * noticed only when it runs.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

namespace {

SDL_Window* Win(void* w) { return static_cast<SDL_Window*>(w); }

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& o) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw std::runtime_error(std::string("No display: ") + SDL_GetError());
  // With no display named at all SDL falls back on its off-screen driver, which would draw a
  // window nobody sees at the full cost of software GL; the game runs headless then instead.
  // Asked for by name (SDL_VIDEODRIVER), the off-screen driver is used. (A display that is named
  // but does not answer this once also ends up there; that window still draws.)
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string chosen = driver ? driver : "";
  bool displayNamed = SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY");
  if ((chosen == "offscreen" || chosen == "dummy") && !displayNamed && !SDL_getenv("SDL_VIDEODRIVER")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("No display: SDL found only its " + chosen + " video driver");
  }
  // These attributes must be set before SDL_CreateWindow: SDL chooses the window's pixel format
  // from them, and changing them later does not alter a window that exists.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  // Desktop fullscreen keeps the display's current mode, so o.width and o.height do not decide the
  // size on screen while it is on.
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!w) {
    // The message is copied before the cleanup, since further SDL calls may replace the text
    // SDL_GetError points to.
    std::string err = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("No display: " + err);
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(w);
  if (!ctx) {
    std::string err = SDL_GetError();
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("No display: OpenGL 3.3 context unavailable: " + err);
  }
  // The constructor is private, which rules out std::make_unique. Once the handles are stored
  // below, the destructor takes over the cleanup that the branches above do by hand.
  std::unique_ptr<Window> win(new Window());
  win->window_ = w;
  win->context_ = ctx;
  win->fullscreen_ = o.fullscreen;
  // The swap interval applies to the current context; SDL_GL_CreateContext has just made this one
  // current.
  win->SetVSync(o.vsync);
  return win;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(Win(window_));
  // Balances the SDL_InitSubSystem in Open. SDL counts these per subsystem, so another user of
  // video or events keeps it running.
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // With nothing else of SDL running, shut it down fully: that also closes its D-Bus connection.
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

int Window::Width() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(Win(window_), &w, &h);
  return w;
}
int Window::Height() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(Win(window_), &w, &h);
  return h;
}
int Window::DrawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(Win(window_), &w, &h);
  return w;
}
int Window::DrawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(Win(window_), &w, &h);
  return h;
}

float Window::DisplayDpi() const {
  float ddpi = 0.0f;
  int display = SDL_GetWindowDisplayIndex(Win(window_));
  // Written as !(ddpi > 0) so that a NaN is turned away along with zero and negative values.
  if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || !(ddpi > 0.0f)) return 160.0f;
  return ddpi;
}

bool Window::DisplayMode(int& width, int& height, int& refreshRate) const {
  SDL_DisplayMode mode{};
  int display = SDL_GetWindowDisplayIndex(Win(window_));
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return false;
  width = mode.w;
  height = mode.h;
  refreshRate = mode.refresh_rate;
  return true;
}

std::vector<Resolution> Window::DisplayModes() const {
  std::vector<Resolution> modes;
  int display = SDL_GetWindowDisplayIndex(Win(window_));
  // Both a display that cannot be found and a negative error count from SDL leave the loop without
  // a pass, giving an empty list.
  int count = display < 0 ? 0 : SDL_GetNumDisplayModes(display);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode{};
    if (SDL_GetDisplayMode(display, i, &mode) == 0) modes.push_back(Resolution{mode.w, mode.h, mode.refresh_rate});
  }
  return modes;
}

bool Window::ScreenSaverEnabled() const { return SDL_IsScreenSaverEnabled() == SDL_TRUE; }

void Window::SetScreenSaverEnabled(bool on) {
  if (on)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

bool Window::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(Win(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("[Render] fullscreen switch failed: ") + SDL_GetError());
    return false;
  }
  // Reached only after SDL accepted the switch, so after a failure ToggleFullscreen tries for the
  // same target again.
  fullscreen_ = on;
  return true;
}

void Window::SetVSync(bool on) {
  // Adaptive vsync first, plain vsync when the driver has no adaptive mode.
  if (on) {
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  vsync_ = on;
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(Win(window_), title.c_str()); }

void Window::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) closeRequested_ = true;
    // Window events carry an id; those of another SDL window must not close or resize this one.
    if (e.type == SDL_WINDOWEVENT && SDL_GetWindowFromID(e.window.windowID) == Win(window_)) {
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
      // The event is in window units, so the drawable size is asked for instead: a 1280x720 window
      // on a display scaled by two reports 2560x1440.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized.Invoke(DrawableWidth(), DrawableHeight());
    }
    // Runs after the flags are updated, so a subscriber already sees CloseRequested() as true. The
    // pointer is to the local event, which the next poll overwrites: copy whatever must outlast
    // the call.
    sdlEvents.Invoke(&e);
  }
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(Win(window_)); }

}  // namespace engine
