#pragma once
// Gives a button its authored minimum height (and, with doSetWidth, minimum width) for the
// device: the tablet values on a tablet, the phone values otherwise; applied at the first frame
// and on every change of the screen's properties. Without a screen it counts as a phone.
// Main thread only.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "menus/DeviceChangeListener.h"

namespace engine {
class LayoutElement;
}

class MobileButtonScale : public engine::Component {
 public:
  /// The layout element to size (found on this object when not set).
  engine::Ref<engine::LayoutElement> button;
  float mobileHeight = 1, tabletHeight = 1;
  bool doSetWidth = false;
  float mobileWidth = 1, tabletWidth = 1;

  static bool IsTablet();
  float Height() const { return IsTablet() ? tabletHeight : mobileHeight; }
  float Width() const { return IsTablet() ? tabletWidth : mobileWidth; }
  void SetButtonScale();
  /// Sets both devices' height / width; they show at the next change of the screen.
  void OverrideHeight(float h) { mobileHeight = tabletHeight = h; }
  void OverrideWidth(float w) { mobileWidth = tabletWidth = w; }

  void OnFirstFrame() override;
  void OnDestroyed() override { listener_.Stop(); }

 private:
  DeviceChangeListener listener_;
};
