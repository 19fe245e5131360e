#pragma once
// An on-screen stick: a ring and a knob. A touch that begins in the stick's area takes it; the
// knob follows the finger within the knob range and the stick's value (−1..1 per axis, through
// its dead zones) is submitted to one stick of the touch virtual controller. A floating stick
// (snapToInitialTouch) moves its ring to where the finger went down; after release the ring
// glides back to its rest place unless resetWhenDone is off.
#include "engine/input/InputDevice.h"
#include "engine/input/TouchControls.h"
#include "engine/math/Rect.h"

namespace engine {

class TouchStick : public TouchControl {
 public:
  // --- settings ---
  TouchAnchor anchor = TouchAnchor::BottomLeft;
  TouchUnitType offsetUnitType = TouchUnitType::Percent;
  Vector2 offset{20, 20};
  TouchUnitType sizeUnitType = TouchUnitType::Percent;
  /// How far the knob may leave the ring's centre.
  float knobRange = 7.5f;
  Vector2 ringSize{20, 20};
  Vector2 knobSize{10, 10};
  /// Where a touch may take the stick: a viewport rectangle (0..1, lower-left origin).
  Rect activeArea{0.0f, 0.0f, 0.5f, 1.0f};
  bool snapToInitialTouch = true;
  bool resetWhenDone = true;
  float resetDuration = 0.1f;
  float lowerDeadZone = 0.1f;
  float upperDeadZone = 0.9f;
  bool consumeTouch = true;
  StickId target = StickId::Left;

  TouchSprite ring;
  TouchSprite knob;

  // --- state ---
  /// The stick's value after the dead zones, length at most 1.
  Vector2 Value() const { return value_; }
  /// The finger's offset from the ring's centre in touch units, not clamped to the knob range.
  Vector2 StickVector() const { return stickVector_; }
  /// The knob range in touch units.
  float WorldKnobRange() const { return worldKnobRange_; }
  bool IsActive() const { return holding_; }
  Vector3 RestPosition() const { return resetPosition_; }

  // --- the touch layer's operations ---
  void CreateControl() override;
  void ConfigureControl() override;
  void SubmitControlState(VirtualController& device, double now) override;
  void CommitControlState(VirtualController& device) override;
  bool TouchBegan(const Touch& touch) override;
  bool TouchMoved(const Touch& touch) override;
  bool TouchEnded(const Touch& touch) override;
  void FrameTick() override;
  void CollectSprites(std::vector<const TouchSprite*>& out) const override {
    out.push_back(&ring);
    out.push_back(&knob);
  }

  /// Moves the ring toward its rest place by one frame of `dt` seconds (FrameTick does this).
  void Glide(float dt);

 private:
  void Follow(Vector3 finger);

  Vector3 resetPosition_{};
  Vector3 beganPosition_{};
  Vector2 stickVector_{};
  Vector2 value_{};
  float worldKnobRange_ = 1.0f;
  float ringResetSpeed_ = 0.0f;
  bool holding_ = false;
  int64_t fingerId_ = 0;
};

/// An on-screen button: pressed while a touch that began on it stays on it; it submits one
/// control of the touch virtual controller (by default the first action button).
class TouchButton : public TouchControl {
 public:
  TouchAnchor anchor = TouchAnchor::BottomRight;
  TouchUnitType offsetUnitType = TouchUnitType::Percent;
  Vector2 offset{15, 15};
  TouchUnitType sizeUnitType = TouchUnitType::Percent;
  Vector2 buttonSize{15, 15};
  bool consumeTouch = true;
  InputControlType target = InputControlType::Action1;

  TouchSprite sprite;

  bool IsPressed() const { return pressed_; }

  void CreateControl() override;
  void ConfigureControl() override;
  void SubmitControlState(VirtualController& device, double now) override;
  void CommitControlState(VirtualController& device) override;
  bool TouchBegan(const Touch& touch) override;
  bool TouchMoved(const Touch& touch) override;
  bool TouchEnded(const Touch& touch) override;
  void CollectSprites(std::vector<const TouchSprite*>& out) const override { out.push_back(&sprite); }

 private:
  bool Contains(Vector3 p) const;

  bool holding_ = false;
  bool pressed_ = false;
  int64_t fingerId_ = 0;
};

}  // namespace engine
