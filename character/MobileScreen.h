#pragma once
// The phone or tablet screen as the touch controls and the menu layouts see it. Built once at
// start (the last one built is Instance): it measures the screen (pixels, DPI, diagonal in
// inches), classifies the device as phone or tablet, limits the render resolution to a phone's or
// a tablet's target height, keeps the orientation landscape and the display awake, and shows the
// touch controls only while a level or a lobby is played with no menu open.
//
// A display that reports no density (0, as desktops usually do) counts as 160 dpi, so the
// diagonal and every size divided by the density stay finite. Main thread only.
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}

class MobileScreen : public engine::Component {
 public:
  enum class Type { Phone = 0, Tablet = 1 };
  /// The density assumed when the display reports none.
  static constexpr float kDefaultDpi = 160.0f;

  /// The last screen built, or null.
  static MobileScreen* Instance();

  /// Raised after the screen properties are computed.
  engine::Event<> OnScreenPropertiesChanged;
  /// Raised after any screen's properties are computed, this one's or a later one's: the menu
  /// layouts are built before the screen service starts and still follow it.
  static engine::Event<>& AnyScreenPropertiesChanged();

  // --- settings (the object template)
  /// The object holding all touch controls; may be absent.
  engine::Ref<engine::Object> touchControls;
  /// Inches; a larger diagonal counts as a tablet.
  float tabletInchScreenThreshold = 7.0f;
  int phoneTargetResolutionHeight = 720;
  int tabletTargetResolutionHeight = 1080;

  // --- computed
  float DPI() const { return dpi_; }
  float DiagonalInches() const { return diagonalInches_; }
  Type ScreenType() const { return type_; }
  int NativeWidth() const { return nativeWidth_; }
  int NativeHeight() const { return nativeHeight_; }
  float AspectRatio() const { return aspectRatio_; }

  /// Measures a screen of width x height pixels reporting `reportedDpi` (0 or less: none, taken
  /// as 160), classifies it and raises OnScreenPropertiesChanged.
  void CalculateScreenProperties(int width, int height, float reportedDpi);
  /// The render size the limit picks for a native screen, or the native size when the target
  /// height is not below it: width = target height × aspect ratio, truncated.
  struct Size {
    int width, height;
    bool operator==(const Size&) const = default;
  };
  static Size LimitedResolution(int nativeWidth, int nativeHeight, int targetHeight);

  /// Shows or hides the touch-controls object when there is one.
  void EnableTouchControls(bool enabled);
  /// Whether the touch controls are to be shown now: a lobby or a level is played and no menu
  /// is open.
  static bool TouchControlsWanted();

  void OnBuilt() override;
  void OnDestroyed() override;
  void FrameTick() override;

 private:
  float dpi_ = kDefaultDpi;
  float diagonalInches_ = 0;
  Type type_ = Type::Phone;
  int nativeWidth_ = 0, nativeHeight_ = 0;
  float aspectRatio_ = 1;
};
