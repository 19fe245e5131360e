#pragma once
// What the renderer keeps about the screen besides its size (see Screen.h for the calls).
namespace engine {

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };

/// A display mode: pixels and refresh rate in hertz.
struct Resolution {
  int width = 0;
  int height = 0;
  int refreshRate = 0;
  bool operator==(const Resolution&) const = default;
};

struct ScreenState {
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;  // a desktop is landscape
  bool autorotateToPortrait = true;
  bool autorotateToPortraitUpsideDown = true;
  bool autorotateToLandscapeLeft = true;
  bool autorotateToLandscapeRight = true;
  int sleepTimeout = -1;  // as SDL starts: the display kept awake
  bool fullscreen = false;  // headless; a window reports its own
};

}  // namespace engine
