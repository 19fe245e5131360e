#pragma once
// Gives a label the authored font size for the device: tabletFontSize on a tablet, else
// mobileFontSize; applied at the first frame and on every change of the screen's properties.
// Main thread only.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "menus/DeviceChangeListener.h"

namespace engine {
class Text;
}

class CarouselTextScale : public engine::Component {
 public:
  /// The label to size (found on this object when not set).
  engine::Ref<engine::Text> text;
  float mobileFontSize = 1, tabletFontSize = 1;

  void SetTextScale();

  void OnFirstFrame() override;
  void OnDestroyed() override { listener_.Stop(); }

 private:
  DeviceChangeListener listener_;
};
