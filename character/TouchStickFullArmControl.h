#pragma once
// The on-screen control that works both arms with one thumb. Its touch area has three parts side
// by side: a finger in the left part works the left arm, in the right part the right arm, in the
// middle part both. Moving the finger up or down from where it went down pitches the working arms
// (LeftValue, RightValue); touching the area at all extends them (ActiveTouchArea). Holding the
// finger still for stickyKnobDuration locks the arms: lifting it afterwards leaves them extended
// and the knob in place until a quick tap, ResetKnob (jump, release, respawn) frees them. A double
// tap presses doubleTapTarget for one input update; with controlCamera, horizontal finger motion
// turns the camera through the right stick of the touch virtual controller.
//
// Two controls may be linked (the link must be mutual): only one of them holds a touch at a time
// and the other mirrors its knob, sprite states and values.
//
// Positions are in the touch layer's plane; times are the layer's unscaled seconds, so pausing the
// game does not stop them. Main thread only, from the touch layer's update and FrameTick.
#include <cstdint>
#include <optional>

#include "engine/input/InputDevice.h"
#include "engine/input/TouchControls.h"
#include "engine/math/Curve.h"
#include "engine/math/Rect.h"
#include "engine/scene/Ref.h"

class Floppet;

/// Which arms the control works: none, the left, the right or both (Middle).
enum class TouchArea { None = 0, Left = 1, Right = 2, Middle = 3 };

class TouchStickFullArmControl : public engine::TouchControl {
 public:
  /// Directions a finger's offset may be snapped to (0: not snapped).
  enum class SnapAngles { None = 0, Four = 4, Eight = 8, Sixteen = 16 };

  // --- settings (the scene may set others)
  engine::TouchAnchor anchor = engine::TouchAnchor::BottomLeft;
  engine::TouchUnitType offsetUnitType = engine::TouchUnitType::Percent;
  engine::Vector2 offset{20, 20};
  engine::TouchUnitType areaUnitType = engine::TouchUnitType::Percent;
  float totalAreaWidth = 7;
  float middleAreaWidth = 6;
  float areaHeight = 20;
  SnapAngles snapAngles = SnapAngles::None;
  float lowerDeadZone = 0.1f;
  float upperDeadZone = 0.9f;
  bool consumeTouch = false;
  bool controlCamera = false;
  float cameraRotationSpeed = 0.125f;
  /// Shaping of the pitch value, 0..1 in and out; linear when it has no keys.
  engine::Curve inputCurve = engine::Curve::Linear(0, 0, 1, 1);
  bool snapToInitialTouch = true;
  bool resetWhenDone = true;
  float resetDuration = 0.1f;
  float stickyKnobDuration = 0.2f;
  float stickyMovementThreshold = 0.05f;
  float quickTapMovementThreshold = 0.1f;
  float doubleTapThreshold = 0.25f;
  engine::InputControlType doubleTapTarget = engine::InputControlType::Action3;
  bool releaseStickyOnQuickTap = true;
  float quickTapThreshold = 0.1f;
  bool toggleArmsPerSide = false;
  engine::Ref<TouchStickFullArmControl> linkedControl;
  float extendActiveArea = 1.5f;
  /// Sprite sizes in areaUnitType.
  engine::Vector2 ringLeftSize{20, 20}, ringRightSize{20, 20}, knobSize{10, 10};

  engine::TouchSprite ringLeft, ringRight, knob;

  // --- what the scheme manager reads
  /// Pitch values after the dead zone, -1..1 (up positive).
  float LeftValue() const;
  float RightValue() const;
  bool LeftArmLocked() const;
  bool RightArmLocked() const;
  TouchArea ActiveTouchArea() const { return activeTouchArea_; }
  void SetActiveTouchArea(TouchArea a) { activeTouchArea_ = a; }
  bool IsActive() const { return currentTouch_.has_value(); }
  bool IsNotActive() const { return !IsActive(); }
  bool Stickied() const { return stickied_; }
  /// Half the height of the touch area (or of the left ring's bounds when it uses them).
  float WorldKnobRange() const;
  engine::Vector3 RingPosition() const { return position_; }
  void SetRingPosition(engine::Vector3 p);
  engine::Vector3 KnobPosition() const { return knob.ready ? knob.position : position_; }
  void SetKnobPosition(engine::Vector3 p);
  engine::Vector3 ResetPosition() const { return resetPosition_; }
  /// The camera value submitted to the right stick's x (with controlCamera).
  float CameraValue() const { return cameraStickX_; }
  /// The areas as laid out (touch space).
  const engine::Rect& ActiveArea() const { return worldActiveArea_; }
  const engine::Rect& LeftHandArea() const { return worldActiveLeftHandArea_; }
  const engine::Rect& MiddleArea() const { return worldActiveMiddleArea_; }
  const engine::Rect& RightHandArea() const { return worldActiveRightHandArea_; }

  void SetAnchor(engine::TouchAnchor a);
  void SetOffset(engine::Vector2 o);
  void SetOffsetUnitType(engine::TouchUnitType u);
  void SetAreaUnitType(engine::TouchUnitType u);

  /// Frees the arms at once: no area, values 0, the knob glides home.
  void ResetKnob();

  // --- the touch layer's operations
  void OnBuilt() override;
  void CreateControl() override;
  void DestroyControl() override;
  void ConfigureControl() override;
  void SubmitControlState(engine::VirtualController& device, double now) override;
  void CommitControlState(engine::VirtualController& device) override;
  bool TouchBegan(const engine::Touch& touch) override;
  bool TouchMoved(const engine::Touch& touch) override;
  bool TouchEnded(const engine::Touch& touch) override;
  void FrameTick() override;
  void CollectSprites(std::vector<const engine::TouchSprite*>& out) const override {
    out.push_back(&ringLeft);
    out.push_back(&ringRight);
    out.push_back(&knob);
  }
  /// One frame of FrameTick's work with `dt` unscaled seconds.
  void Tick(float dt);

  /// 0 below lo, ±1 above hi, else sign(v) × (|v| − lo) / (hi − lo).
  static float DeadZone(float v, float lo, float hi);

 private:
  engine::Vector3 GetControlWorldPosition();
  float CalculateCameraScale() const;
  engine::Vector3 ClampToSpriteBoundaries(engine::Vector3 p) const;
  bool UsesSpriteBounds() const;
  void UpdateActiveTouchArea(engine::Vector3 p);
  void SetSides(engine::Vector3 p);
  void SetRingStates();
  void Free();
  void SynchronizeLinkedControl();
  void UpdateSprites();
  float Shape(float v) const { return inputCurve.Keys().empty() ? v : inputCurve.Evaluate(v); }

  engine::Vector3 position_{};
  engine::Vector3 resetPosition_{}, beganPosition_{}, movedPosition_{}, originalBeganPosition_{};
  float ringResetSpeed_ = 0, knobResetSpeed_ = 0;
  engine::Rect worldActiveArea_{}, worldActiveLeftHandArea_{}, worldActiveMiddleArea_{},
      worldActiveRightHandArea_{};
  float leftValue_ = 0, rightValue_ = 0;
  std::optional<int64_t> currentTouch_;
  bool dirty_ = true;
  bool stickied_ = false;
  double touchStartTime_ = -1e9, lastLockMoveTime_ = 0, lastQuickTapMoveTime_ = 0;
  bool alreadySticky_ = false, leftActive_ = false, rightActive_ = false;
  float cameraStickX_ = 0;
  bool submitDoubleTap_ = false;
  TouchArea activeTouchArea_ = TouchArea::None;
};
