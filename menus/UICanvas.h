#pragma once
// The menus' canvas as the pointer-driven screens see it: the last one activated is the
// instance, with its rectangle and the camera it is seen through, and turns screen points into
// points of its rectangle. Main thread only.
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

class UICanvas : public engine::Component {
 public:
  static UICanvas* Instance();
  static engine::RectTransform* Rect();
  /// The canvas's camera; null for an overlay canvas (screen pixels are its units).
  static const engine::Camera* CanvasCamera();

  /// The point of the canvas rectangle under a screen position (pixels from the lower left).
  static engine::Vector2 ScreenPointToLocal(engine::Vector2 pos);
  /// The same within `rect`, seen through the canvas's camera.
  static engine::Vector2 ScreenPointToLocal(const engine::RectTransform& rect, engine::Vector2 pos);

  void OnActivated() override;
  void OnDestroyed() override;
};
