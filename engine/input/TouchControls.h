#pragma once
// The on-screen touch controls: a touch control is a component that the touch layer lays out,
// hands each touch that begins, moves and ends, and asks once per input update to submit and
// then commit its values to the touch virtual controller. The layer places controls in its own
// plane, the touch space: the screen's centre is the origin, x right, y up, and the screen is
// kTouchSpaceHeight units high (the width follows the screen's proportions).
#include <cstdint>
#include <vector>

#include "engine/input/Touches.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class Input;
class TouchControls;
class VirtualController;

/// Where a control is placed from.
enum class TouchAnchor {
  TopLeft, TopCenter, TopRight, MiddleLeft, MiddleCenter, MiddleRight, BottomLeft, BottomCenter,
  BottomRight
};
/// Percent of the screen's height (on both axes, so shapes keep their proportions), or pixels.
enum class TouchUnitType { Percent, Pixels };

/// A sprite the touch layer draws for a control: its place and size in touch space, idle or busy,
/// the colours of both states, a lock-progress value (0..1), whether a linked control drives it
/// and whether it is ready (laid out at least once). The renderer reads these.
struct TouchSprite {
  enum class State { Idle, Busy };
  Vector3 position{};
  Vector2 size{1, 1};
  State state = State::Idle;
  Color idleColor{1, 1, 1, 0.5f};
  Color busyColor{1, 1, 1, 1};
  float lockProgress = 0.0f;
  bool linked = false;
  bool ready = false;
  int sortingOrder = 0;
  /// Optional corners used when the sprite's own bounds are to be used.
  bool hasExtents = false;
  Vector2 minCorner{}, maxCorner{};
  Color CurrentColor() const { return state == State::Busy ? busyColor : idleColor; }
};

/// Base of every on-screen control. Joins the live input layer's touch controls when activated
/// (so the input layer must exist by then) and leaves them when deactivated or destroyed.
class TouchControl : public Component {
 public:
  ~TouchControl() override;
  // The touch layer's virtual operations, in slot order.
  virtual void CreateControl() {}
  virtual void DestroyControl() {}
  virtual void ConfigureControl() {}
  virtual void SubmitControlState(VirtualController& /*device*/, double /*now*/) {}
  virtual void CommitControlState(VirtualController& /*device*/) {}
  /// Each returns whether the control consumes the touch (later controls then do not see it).
  virtual bool TouchBegan(const Touch& /*touch*/) { return false; }
  virtual bool TouchMoved(const Touch& /*touch*/) { return false; }
  virtual bool TouchEnded(const Touch& /*touch*/) { return false; }
  virtual void DrawGizmos() {}
  /// Adds the sprites the control shows, for whoever draws the touch layer.
  virtual void CollectSprites(std::vector<const TouchSprite*>& /*out*/) const {}

  void OnActivated() override;
  void OnDeactivated() override;

  /// The layer this control belongs to while active.
  TouchControls* Layer() const { return layer_; }
  /// The touch layer's time (unscaled seconds) of the present update.
  double Now() const;

 private:
  friend class TouchControls;
  TouchControls* layer_ = nullptr;
};

class TouchControls {
 public:
  static constexpr float kTouchSpaceHeight = 10.0f;

  explicit TouchControls(Input& input) : input_(&input) {}
  ~TouchControls();

  // --- the touch plane ---
  Vector3 ScreenToTouch(Vector2 pixels) const;
  Vector2 TouchToScreen(Vector3 touch) const;
  /// Pixels to the 0..1 viewport (lower-left origin), and a viewport point to touch space.
  Vector2 ScreenToViewport(Vector2 pixels) const;
  Vector3 ViewportToTouch(Vector2 viewport) const;
  /// Touch units per pixel, and per percent of the screen height.
  float PixelToWorld() const;
  float PercentToWorld() const { return kTouchSpaceHeight / 100.0f; }
  /// A length in the given unit, in touch units (pixels are rounded to whole pixels).
  float ToWorld(float value, TouchUnitType unit) const;
  Vector2 ToWorld(Vector2 value, TouchUnitType unit) const;
  /// The point `offset` (in `unit`) in from an anchor of the screen.
  Vector3 AnchorPosition(TouchAnchor anchor, Vector2 offset, TouchUnitType unit) const;
  /// The screen's extent in touch space.
  Vector2 HalfExtent() const;

  // --- controls ---
  void Add(TouchControl& control);
  void Remove(TouchControl& control);
  const std::vector<TouchControl*>& Controls() const { return controls_; }
  /// Lays out every control again (after a change of screen size).
  void ConfigureAll();

  /// One input update: touches go to the controls (began, moved, ended; a consumed touch stops
  /// there), then every control submits and then commits its state to `device`.
  void Update(const std::vector<Touch>& touches, VirtualController& device, double now);
  double Now() const { return now_; }

 private:
  Input* input_;
  std::vector<TouchControl*> controls_;
  double now_ = 0.0;
};

}  // namespace engine
