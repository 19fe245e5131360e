/*
 * Measures the display, derives the device type from it and tells listeners, then uses that type
 * to cap the render resolution. OnBuilt runs these steps in order, since the cap depends on the
 * classification. Afterwards FrameTick compares the wanted visibility of the touch controls with
 * their present state and switches them when the two differ.
 */
#include "character/MobileScreen.h"

#include <cmath>

#include "character/FloppetHooks.h"
#include "core/AppSate.h"
#include "core/MenuStates.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/scene/Object.h"

namespace {

engine::Ref<MobileScreen>& Current() {
  static engine::Ref<MobileScreen> current;
  return current;
}

}  // namespace

MobileScreen* MobileScreen::Instance() { return Current().Get(); }

// The event is static and belongs to no instance, so listeners can subscribe before any screen
// exists.
engine::Event<>& MobileScreen::AnyScreenPropertiesChanged() {
  static engine::Event<> changed;
  return changed;
}

void MobileScreen::CalculateScreenProperties(int width, int height, float reportedDpi) {
  nativeWidth_ = width;
  nativeHeight_ = height;
  // A height of 0 gives the ratio 1 instead of a division by zero.
  aspectRatio_ = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  dpi_ = reportedDpi > 0.0f && std::isfinite(reportedDpi) ? reportedDpi : kDefaultDpi;
  // The squares are summed in 64 bits, since a side above 46340 pixels would overflow a 32-bit
  // int.
  int64_t squares = static_cast<int64_t>(width) * width + static_cast<int64_t>(height) * height;
  diagonalInches_ = static_cast<float>(std::sqrt(static_cast<double>(squares))) / dpi_;
  engine::Log::Info("[MobileScreen] Screen diagonal: " + std::to_string(diagonalInches_) + " inch");
  // A 2400x1080 screen at 400 dpi has a diagonal of about 2632 pixels or 6.6 inches, a phone at
  // the threshold of 7; exactly 7 is still a phone.
  type_ = diagonalInches_ > tabletInchScreenThreshold ? Type::Tablet : Type::Phone;
  // Raised last, so handlers read the new diagonal and type; this screen's own listeners run
  // before the shared ones.
  OnScreenPropertiesChanged.Invoke();
  AnyScreenPropertiesChanged().Invoke();
}

MobileScreen::Size MobileScreen::LimitedResolution(int nativeWidth, int nativeHeight,
                                                   int targetHeight) {
  // This test also keeps a height of 0 away from the division below.
  if (targetHeight >= nativeHeight || nativeHeight <= 0) return {nativeWidth, nativeHeight};
  float aspect = static_cast<float>(nativeWidth) / static_cast<float>(nativeHeight);
  // For 2436x1125 and a target of 720 the width is 720 * 2.1653 = 1559.04, cut to 1559.
  return {static_cast<int>(static_cast<float>(targetHeight) * aspect), targetHeight};
}

void MobileScreen::EnableTouchControls(bool enabled) {
  if (engine::Object* o = touchControls.Get()) o->SetActive(enabled);
}

bool MobileScreen::TouchControlsWanted() {
  AppSate s = AppStatus::State();
  // Without the level hook only the two lobby states count as playing.
  bool playing = s == AppSate::ServerLobby || s == AppSate::ClientLobby ||
                 (FloppetHooks::isPlayingLevel && FloppetHooks::isPlayingLevel());
  return playing && MenuStates::state == MenuSystemState::Inactive;
}

void MobileScreen::OnBuilt() {
  // Set before the measurement below, so handlers that ask for Instance while the event is raised
  // get this screen.
  Current() = this;
  // Hidden until FrameTick finds them wanted.
  EnableTouchControls(false);
  engine::Screen::SetAutorotateToLandscapeLeft(true);
  engine::Screen::SetAutorotateToLandscapeRight(true);
  engine::Screen::SetAutorotateToPortrait(false);
  engine::Screen::SetAutorotateToPortraitUpsideDown(false);
  engine::Screen::SetOrientation(engine::ScreenOrientation::AutoRotation);
  engine::Screen::SetSleepTimeout(engine::Screen::kNeverSleep);
  // Measured before SetResolution, so the stored native size and diagonal do not come from the
  // limited resolution.
  CalculateScreenProperties(engine::Screen::Width(), engine::Screen::Height(), engine::Screen::Dpi());
  engine::Log::Info("[MobileScreen] Native resolution: " + std::to_string(nativeWidth_) + "x" +
                    std::to_string(nativeHeight_) + " (aspect ratio: " + std::to_string(aspectRatio_) + ")");
  engine::Log::Info("[MobileScreen] DPI: " + std::to_string(dpi_));
  int target = type_ == Type::Tablet ? tabletTargetResolutionHeight : phoneTargetResolutionHeight;
  if (target < nativeHeight_) {
    Size size = LimitedResolution(nativeWidth_, nativeHeight_, target);
    // A phone is always full screen; a desktop window keeps its mode.
    engine::Screen::SetResolution(size.width, size.height, engine::Screen::FullScreen());
    engine::Log::Info("[MobileScreen] Limited resolution to " + std::to_string(size.width) + "x" +
                      std::to_string(size.height));
  }
}

void MobileScreen::OnDestroyed() {
  if (Current().Get() == this) Current() = engine::Ref<MobileScreen>();
}

void MobileScreen::FrameTick() {
  // Without the level runner there is nothing to decide: the controls stay as they are.
  if (!FloppetHooks::isPlayingLevel) return;
  bool wanted = TouchControlsWanted();
  engine::Object* o = touchControls.Get();
  // Compared first, so SetActive is called on a change and not every frame.
  if (o && o->ActiveSelf() != wanted) o->SetActive(wanted);
}
