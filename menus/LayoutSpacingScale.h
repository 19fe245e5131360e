#pragma once
// Keeps a layout group's authored spacing at its physical size: the spacing holds at 160 dots per
// inch and shrinks on denser screens (spacing = authored / (DPI / 160)), applied when built and on
// every change of the screen's properties. Main thread only.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "menus/DeviceChangeListener.h"

namespace engine {
class LinearLayoutGroup;
}

class LayoutSpacingScale : public engine::Component {
 public:
  /// The group on this object (found when not set).
  engine::Ref<engine::LinearLayoutGroup> layoutGroup;
  /// The spacing as authored, taken from the group when built.
  float originalSpacing = 0;

  void SetLayoutSpacing();

  void OnBuilt() override;
  void OnDestroyed() override { listener_.Stop(); }

  /// The spacing for an authored value on a screen of `dpi` (0 or less: none reported, 160).
  static float ScaledSpacing(float authored, float dpi);

 private:
  DeviceChangeListener listener_;
};
