/*
 * A static front for the screen settings that holds almost nothing itself: calls go to the one
 * RenderSystem instance or straight to the fields of its ScreenState. The exception is the
 * reported DPI, which lives in this file and takes the place of the display's value while it is
 * switched on.
 */
#include "engine/render/Screen.h"

namespace engine {

namespace {

ScreenState& State() { return RenderSystem::Instance().GetScreenState(); }

// The stand-in density of SetReportedDpi; a process-wide setting like the display it replaces.
bool& HasReportedDpi() {
  // Being static, the override belongs to the process and not to a renderer, so it stays in force
  // when the renderer is replaced, until ClearReportedDpi.
  static bool on = false;
  return on;
}
float& ReportedDpi() {
  static float dpi = 0.0f;
  return dpi;
}

}  // namespace

int Screen::Width() { return RenderSystem::Instance().ScreenWidth(); }
int Screen::Height() { return RenderSystem::Instance().ScreenHeight(); }
Resolution Screen::CurrentResolution() { return RenderSystem::Instance().DisplayResolution(); }
float Screen::Dpi() {
  // With an override the renderer isn't asked at all. Either value still goes through
  // DpiOrDefault.
  float reported = HasReportedDpi() ? ReportedDpi() : RenderSystem::Instance().ScreenDpi();
  return DpiOrDefault(reported);
}
void Screen::SetReportedDpi(float dpi) {
  // A separate flag, not a special number, marks the override, so even 0 can be reported.
  HasReportedDpi() = true;
  ReportedDpi() = dpi;
}
void Screen::ClearReportedDpi() { HasReportedDpi() = false; }

void Screen::SetResolution(int width, int height, bool fullscreen) {
  RenderSystem::Instance().SetResolution(width, height, fullscreen);
}
bool Screen::FullScreen() { return RenderSystem::Instance().FullScreen(); }
void Screen::SetFullScreen(bool on) { RenderSystem::Instance().SetFullScreen(on); }
std::vector<Resolution> Screen::Resolutions() { return RenderSystem::Instance().DisplayModes(); }
bool Screen::VSync() { return RenderSystem::Instance().VSync(); }
void Screen::SetVSync(bool on) { RenderSystem::Instance().SetVSync(on); }

ScreenOrientation Screen::Orientation() { return State().orientation; }
// The orientation and autorotate setters only store their value in the renderer's state; the
// window isn't told here.
void Screen::SetOrientation(ScreenOrientation o) { State().orientation = o; }
bool Screen::AutorotateToPortrait() { return State().autorotateToPortrait; }
void Screen::SetAutorotateToPortrait(bool on) { State().autorotateToPortrait = on; }
bool Screen::AutorotateToPortraitUpsideDown() { return State().autorotateToPortraitUpsideDown; }
void Screen::SetAutorotateToPortraitUpsideDown(bool on) { State().autorotateToPortraitUpsideDown = on; }
bool Screen::AutorotateToLandscapeLeft() { return State().autorotateToLandscapeLeft; }
void Screen::SetAutorotateToLandscapeLeft(bool on) { State().autorotateToLandscapeLeft = on; }
bool Screen::AutorotateToLandscapeRight() { return State().autorotateToLandscapeRight; }
void Screen::SetAutorotateToLandscapeRight(bool on) { State().autorotateToLandscapeRight = on; }

int Screen::SleepTimeout() { return State().sleepTimeout; }
// Unlike the setters above, this goes through the renderer, which checks the value: -1 and -2 are
// accepted, -3 throws std::invalid_argument.
void Screen::SetSleepTimeout(int seconds) { RenderSystem::Instance().SetSleepTimeout(seconds); }

}  // namespace engine
