#pragma once
// The screen the game draws to: its size in pixels (the render resolution), the display's mode
// and DPI, a render resolution of the game's choosing (drawn off-screen and scaled up to fill the
// window), full screen, the allowed orientations with automatic rotation, and how long the
// display may stay idle before it sleeps. A desktop does not rotate: the orientation settings
// are kept and reported for the game code that sets them. Headless, the virtual screen of the
// null renderer stands in for the display.
//
// Every call needs the renderer and throws std::logic_error("No renderer") without one.
#include <vector>

#include "engine/render/RenderSystem.h"

namespace engine {

class Screen {
 public:
  /// SleepTimeout values: keep the display awake, or leave it to the system's own setting.
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;
  /// What Dpi() reports when the display reports no density (and headless).
  static constexpr float kDefaultDpi = 160.0f;

  /// The size the game draws at, in pixels: the render resolution when one is set, else the
  /// window's drawable size (headless: the virtual screen).
  static int Width();
  static int Height();
  /// The display's current mode (headless: the virtual screen at 60 Hz).
  static Resolution CurrentResolution();
  /// Dots per inch the display reports, kDefaultDpi when it reports none (0, negative or not a
  /// number). Never 0, so a caller may divide by it.
  static float Dpi();
  /// Makes Dpi() answer as if the display reported `dpi` (0: reports none), so that a headless
  /// run or a test can stand in for a phone's or a tablet's screen. ClearReportedDpi goes back to
  /// asking the display.
  static void SetReportedDpi(float dpi);
  static void ClearReportedDpi();
  /// A reported density as Dpi() answers it: kDefaultDpi unless `reported` is above 0.
  static float DpiOrDefault(float reported) { return reported > 0.0f ? reported : kDefaultDpi; }

  /// Draws the game at width x height pixels (1..8192 each, else std::invalid_argument("Invalid
  /// screen resolution")) scaled to fill the window, and switches full screen on or off. A size
  /// equal to the window's drawable is drawn directly.
  static void SetResolution(int width, int height, bool fullscreen);
  static bool FullScreen();
  static void SetFullScreen(bool on);
  /// The sizes the display offers, largest first (see RenderSystem::DisplayModes).
  static std::vector<Resolution> Resolutions();
  /// Vsync, switchable while the game runs.
  static bool VSync();
  static void SetVSync(bool on);

  static ScreenOrientation Orientation();
  static void SetOrientation(ScreenOrientation o);
  /// Orientations that automatic rotation may turn to.
  static bool AutorotateToPortrait();
  static void SetAutorotateToPortrait(bool on);
  static bool AutorotateToPortraitUpsideDown();
  static void SetAutorotateToPortraitUpsideDown(bool on);
  static bool AutorotateToLandscapeLeft();
  static void SetAutorotateToLandscapeLeft(bool on);
  static bool AutorotateToLandscapeRight();
  static void SetAutorotateToLandscapeRight(bool on);

  /// Seconds of idle before the display may sleep, kNeverSleep or kSystemSetting. In a window,
  /// kNeverSleep keeps the screen saver off and any other value leaves the system in charge (a
  /// desktop game cannot set the system's time-out); the value is reported as set.
  static int SleepTimeout();
  static void SetSleepTimeout(int seconds);
};

}  // namespace engine
