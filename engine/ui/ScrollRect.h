#pragma once
// A scroll view: content moved inside a viewport by dragging (with elastic edges, inertia and
// deceleration), by the wheel, or by setting the normalised position.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  RectTransform* Content() const { return content_.Get(); }
  void SetContent(RectTransform* r) { content_ = r; }
  /// The visible area (null: this object's rectangle).
  RectTransform* Viewport() const { return viewport_.Get(); }
  void SetViewport(RectTransform* r) { viewport_ = r; }
  RectTransform& ViewRect() const;

  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  /// Seconds the content takes to spring back inside (Elastic).
  float elasticity = 0.1f;
  bool inertia = true;
  /// Fraction of the velocity kept after one second.
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1.0f;

  Vector2 Velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {0, 0}; }
  bool IsDragging() const { return dragging_; }

  /// 0..1 per axis: 0 shows the left / bottom end of the content, 1 the right / top end.
  Vector2 NormalizedPosition() const;
  void SetNormalizedPosition(Vector2 p);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

  /// Raised with the normalised position whenever the content moved.
  Event<Vector2> onValueChanged;

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  /// Springs, inertia and the change event (after the frame's input).
  void AfterFrameTick() override;
  void OnBuilt() override { RectOf(GetObject()); }
  void OnDeactivated() override {
    dragging_ = false;
    StopMovement();
  }

 private:
  struct Box {
    Vector2 min, max;
    Vector2 Size() const { return max - min; }
  };
  Box ViewBounds() const;
  Box ContentBounds() const;
  /// How far the content must move to be back inside the view after moving by `delta`.
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentPosition(Vector2 p);
  void SetNormalizedAxis(float v, int axis);

  Ref<RectTransform> content_, viewport_;
  Vector2 velocity_{0, 0};
  bool dragging_ = false;
  Vector2 pointerStart_{0, 0}, contentStart_{0, 0}, prevPosition_{0, 0};
  bool hasPrev_ = false;
};

}  // namespace engine
