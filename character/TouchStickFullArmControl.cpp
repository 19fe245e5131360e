/*
 * Turns one finger into pitch values for two arms, a set of working arms and a lock that can
 * outlive the touch. TouchBegan claims the finger and runs the first TouchMoved, which derives
 * values, sides and lock progress; TouchEnded then keeps the arms (stickied_) or calls Free. Tick
 * lays the control out again when dirty_, mirrors a touched linked control, or glides ring and
 * knob home. Holding still is measured as the age of lastLockMoveTime_, which larger knob moves
 * renew.
 */
#include "character/TouchStickFullArmControl.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "character/CameraController3.h"
#include "character/Floppet.h"
#include "character/LocalPlayer.h"
#include "engine/scene/Engine.h"

using engine::Rect;
using engine::TouchSprite;
using engine::Vector2;
using engine::Vector3;

namespace {

// Seconds between two times of the layer, in the precision the durations are set in.
float Since(double now, double then) { return static_cast<float>(now - then); }

Vector2 Xy(Vector3 v) { return {v.x, v.y}; }

float PlanarDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

Rect Centred(Vector3 c, float w, float h) { return {c.x - w * 0.5f, c.y - h * 0.5f, w, h}; }

// Moves `from` toward `to` by at most `step` in the touch plane.
Vector3 MoveToward(Vector3 from, Vector3 to, float step) {
  float d = PlanarDistance(from, to);
  // Returning the target itself makes the distance exactly 0, which ends the glide in Tick; the
  // second test keeps a near-zero d out of the divisor.
  if (d <= step || d < 1e-6f) return to;
  return from + (to - from) * (step / d);
}

}  // namespace

// With 0.1 and 0.9, an input of 0.5 gives 0.4 / 0.8 = 0.5 and -0.3 gives -0.25. lo must be below
// hi.
float TouchStickFullArmControl::DeadZone(float v, float lo, float hi) {
  float a = std::fabs(v);
  if (a < lo) return 0.0f;
  float s = v < 0 ? -1.0f : 1.0f;
  if (a > hi) return s;
  return s * (a - lo) / (hi - lo);
}

float TouchStickFullArmControl::LeftValue() const {
  return DeadZone(leftValue_, lowerDeadZone, upperDeadZone);
}
float TouchStickFullArmControl::RightValue() const {
  return DeadZone(rightValue_, lowerDeadZone, upperDeadZone);
}

// Needs no finger: after a locked lift lastLockMoveTime_ just grows older, so the arm stays locked
// while activeTouchArea_ includes it.
bool TouchStickFullArmControl::LeftArmLocked() const {
  return Since(Now(), lastLockMoveTime_) >= stickyKnobDuration &&
         (activeTouchArea_ == TouchArea::Left || activeTouchArea_ == TouchArea::Middle);
}
bool TouchStickFullArmControl::RightArmLocked() const {
  return Since(Now(), lastLockMoveTime_) >= stickyKnobDuration &&
         (activeTouchArea_ == TouchArea::Right || activeTouchArea_ == TouchArea::Middle);
}

bool TouchStickFullArmControl::UsesSpriteBounds() const {
  return ringLeft.hasExtents && ringRight.hasExtents;
}

float TouchStickFullArmControl::WorldKnobRange() const {
  if (ringLeft.hasExtents) return (ringLeft.maxCorner.y - ringLeft.minCorner.y) * 0.5f;
  return worldActiveArea_.height * 0.5f;
}

void TouchStickFullArmControl::SetRingPosition(Vector3 p) {
  position_ = p;
  if (ringLeft.ready) ringLeft.position = p;
  if (ringRight.ready) ringRight.position = p;
}

void TouchStickFullArmControl::SetKnobPosition(Vector3 p) {
  if (knob.ready) knob.position = p;
}

// Like the three setters below, only marks the layout stale on a real change; Tick then runs
// ConfigureControl. Writing the public field directly does not set dirty_.
void TouchStickFullArmControl::SetAnchor(engine::TouchAnchor a) {
  if (a != anchor) dirty_ = true;
  anchor = a;
}
void TouchStickFullArmControl::SetOffset(Vector2 o) {
  if (!(o == offset)) dirty_ = true;
  offset = o;
}
void TouchStickFullArmControl::SetOffsetUnitType(engine::TouchUnitType u) {
  if (u != offsetUnitType) dirty_ = true;
  offsetUnitType = u;
}
void TouchStickFullArmControl::SetAreaUnitType(engine::TouchUnitType u) {
  if (u != areaUnitType) dirty_ = true;
  areaUnitType = u;
}

Vector3 TouchStickFullArmControl::ClampToSpriteBoundaries(Vector3 p) const {
  if (!UsesSpriteBounds()) return p;
  return {std::clamp(p.x, ringLeft.minCorner.x, ringRight.maxCorner.x),
          std::clamp(p.y, ringLeft.minCorner.y, ringRight.maxCorner.y), p.z};
}

void TouchStickFullArmControl::OnBuilt() {
  TouchStickFullArmControl* other = linkedControl.Get();
  // With a one-way link, the control without a link back could not see the other's touch, so both
  // could hold a finger at once.
  if (other && other->linkedControl.Get() != this)
    throw std::logic_error("Linkage between TouchStickFullArmControls must be symmetrical.");
}

void TouchStickFullArmControl::CreateControl() {
  ringLeft.sortingOrder = ringRight.sortingOrder = 1000;
  knob.sortingOrder = 1001;
  ringLeft.position = ringRight.position = position_;
}

void TouchStickFullArmControl::DestroyControl() {
  ringLeft.ready = ringRight.ready = knob.ready = false;
  // A made-up Ended touch runs the normal lift, so the linked control is told too. TouchEnded
  // refuses while the linked control is active, hence the reset afterwards.
  if (currentTouch_) {
    engine::Touch t;
    t.fingerId = *currentTouch_;
    t.phase = engine::TouchPhase::Ended;
    TouchEnded(t);
    currentTouch_.reset();
  }
}

Vector3 TouchStickFullArmControl::GetControlWorldPosition() {
  // Placing the control at the figure's chest on screen is not offered: it sits at its anchor.
  return Layer()->AnchorPosition(anchor, offset, offsetUnitType);
}

// Takes the smaller of two ratios from the local player's camera rig: farRangeAction 6, offset 3
// and closeRangeLookUp 4 give min(2, 1.5) = 1.5. Without a local figure, a rig or positive
// divisors it is 1, which leaves the set sizes unscaled.
float TouchStickFullArmControl::CalculateCameraScale() const {
  Floppet* local = Floppet::GetLocalFloppet();
  if (!local) return 1.0f;
  for (const engine::Ref<LocalPlayer>& p : LocalPlayer::all) {
    if (!p || p->floppet.Get() != local) continue;
    const CameraController3* rig = p->cameraController.Get();
    if (!rig || !(rig->offset > 0.0f) || !(rig->closeRangeLookUp > 0.0f)) return 1.0f;
    return std::min(rig->farRangeAction / rig->offset, rig->farRangeAction / rig->closeRangeLookUp);
  }
  return 1.0f;
}

void TouchStickFullArmControl::UpdateSprites() {
  engine::TouchControls* layer = Layer();
  if (!layer) return;
  ringLeft.size = layer->ToWorld(ringLeftSize, areaUnitType);
  ringRight.size = layer->ToWorld(ringRightSize, areaUnitType);
  knob.size = layer->ToWorld(knobSize, areaUnitType);
  ringLeft.ready = ringRight.ready = knob.ready = true;
}

void TouchStickFullArmControl::ConfigureControl() {
  engine::TouchControls* layer = Layer();
  if (!layer) return;
  resetPosition_ = GetControlWorldPosition();
  // Must be read before UpdateSprites, which sets knob.ready. Later layouts leave ring and knob
  // where they are while a finger or a lock holds them.
  bool firstLayout = !knob.ready;
  UpdateSprites();
  if (firstLayout || (!currentTouch_ && !stickied_)) {
    SetRingPosition(resetPosition_);
    knob.position = resetPosition_;
  }
  // Bounds 10 wide and 4 high with extendActiveArea 1.5 give an area of 15 by 6. The side halves
  // meet at the centre and the middle part overlaps both, so area tests must try the middle first.
  if (UsesSpriteBounds()) {
    float w = extendActiveArea * (ringRight.maxCorner.x - ringLeft.minCorner.x);
    float h = extendActiveArea * (ringRight.maxCorner.y - ringLeft.minCorner.y);
    worldActiveArea_ = Centred(resetPosition_, w, h);
    worldActiveLeftHandArea_ = {worldActiveArea_.x, worldActiveArea_.y, w * 0.5f, h};
    worldActiveRightHandArea_ = {worldActiveArea_.x + w * 0.5f, worldActiveArea_.y, w * 0.5f, h};
    worldActiveMiddleArea_ = Centred(resetPosition_, layer->ToWorld(middleAreaWidth, areaUnitType), h);
  } else {
    float s = CalculateCameraScale();
    float total = s * layer->ToWorld(totalAreaWidth, areaUnitType);
    float middle = s * layer->ToWorld(middleAreaWidth, areaUnitType);
    float height = s * layer->ToWorld(areaHeight, areaUnitType);
    worldActiveArea_ = Centred(resetPosition_, total, height);
    // At scale 1, a total of 7 and a middle of 6 make each side 0.5 wide, centred 3 + 0.25 = 3.25
    // from the centre; the three parts then fill -3.5..3.5 without overlap.
    float side = (total - middle) * 0.5f;
    float shift = middle * 0.5f + side * 0.5f;
    worldActiveLeftHandArea_ = Centred(resetPosition_ - Vector3(shift, 0, 0), side, height);
    worldActiveRightHandArea_ = Centred(resetPosition_ + Vector3(shift, 0, 0), side, height);
    worldActiveMiddleArea_ = Centred(resetPosition_, middle, height);
  }
  knobResetSpeed_ = resetDuration > 0.0f ? WorldKnobRange() / resetDuration : WorldKnobRange();
  dirty_ = false;
}

void TouchStickFullArmControl::SubmitControlState(engine::VirtualController& device, double) {
  if (controlCamera) device.SubmitStick(engine::StickId::Right, {cameraStickX_, 0.0f});
  device.SubmitControl(doubleTapTarget, submitDoubleTap_ ? 1.0f : 0.0f);
}

void TouchStickFullArmControl::CommitControlState(engine::VirtualController& device) {
  if (controlCamera) device.CommitStick(engine::StickId::Right);
  device.CommitControl(doubleTapTarget);
  // Cleared only after the commit, so the press set in TouchBegan reaches one submit and the next
  // one sends 0.
  submitDoubleTap_ = false;
}

// A point outside all three parts leaves the area unchanged. Sliding from the left part into the
// right one gives Right, or Middle with toggleArmsPerSide.
void TouchStickFullArmControl::UpdateActiveTouchArea(Vector3 p) {
  Vector2 q = Xy(p);
  bool inMiddle = worldActiveMiddleArea_.Contains(q);
  bool inLeft = worldActiveLeftHandArea_.Contains(q);
  bool inRight = worldActiveRightHandArea_.Contains(q);
  if (toggleArmsPerSide) {
    // Sides add up and never drop while the finger is down.
    if (activeTouchArea_ == TouchArea::Middle || inMiddle)
      activeTouchArea_ = TouchArea::Middle;
    else if (inLeft)
      activeTouchArea_ = activeTouchArea_ == TouchArea::Right ? TouchArea::Middle : TouchArea::Left;
    else if (inRight)
      activeTouchArea_ = activeTouchArea_ == TouchArea::Left ? TouchArea::Middle : TouchArea::Right;
    return;
  }
  if (inMiddle)
    activeTouchArea_ = TouchArea::Middle;
  else if (inLeft)
    activeTouchArea_ = TouchArea::Left;
  else if (inRight)
    activeTouchArea_ = TouchArea::Right;
}

// Chooses which values TouchMoved writes, from the current point alone, while activeTouchArea_ may
// accumulate sides. A side the finger has left keeps its last value.
void TouchStickFullArmControl::SetSides(Vector3 p) {
  Vector2 q = Xy(p);
  bool middle = worldActiveMiddleArea_.Contains(q);
  leftActive_ = worldActiveLeftHandArea_.Contains(q) || middle;
  rightActive_ = middle || worldActiveRightHandArea_.Contains(q);
}

void TouchStickFullArmControl::SetRingStates() {
  bool left = activeTouchArea_ == TouchArea::Left || activeTouchArea_ == TouchArea::Middle;
  bool right = activeTouchArea_ == TouchArea::Right || activeTouchArea_ == TouchArea::Middle;
  ringLeft.state = left ? TouchSprite::State::Busy : TouchSprite::State::Idle;
  ringRight.state = right ? TouchSprite::State::Busy : TouchSprite::State::Idle;
}

bool TouchStickFullArmControl::TouchBegan(const engine::Touch& touch) {
  TouchStickFullArmControl* linked = linkedControl.Get();
  if (linked && linked->IsActive()) return false;
  if (currentTouch_) return *currentTouch_ == touch.fingerId && consumeTouch;
  if (!Layer()) return false;
  double now = Now();
  // A kept area means an earlier touch locked the arms. The new touch then counts as held from its
  // start, so TouchEnded keeps the lock unless this was a releasing quick tap.
  if (activeTouchArea_ != TouchArea::None) alreadySticky_ = true;  // the arms are locked
  beganPosition_ = originalBeganPosition_ = Layer()->ScreenToTouch(touch.position);
  bool inside = worldActiveArea_.Contains(Xy(beganPosition_));
  if (!inside) return false;
  // Measured from start to start: touches begun at 10.0 and 10.2 s are 0.2 apart, under the
  // default 0.25. The second is not claimed and leaves touchStartTime_ alone.
  submitDoubleTap_ = Since(now, touchStartTime_) < doubleTapThreshold;
  // A double tap is left to the layer; the button goes out with the next submit.
  if (submitDoubleTap_) return false;
  SetSides(beganPosition_);
  // With snapping the ring jumps under the finger and pitch starts at 0. Without it the ring stays
  // and becomes the origin, so a touch above it pitches the arms at once.
  if (snapToInitialTouch) {
    SetRingPosition(beganPosition_);
    SetKnobPosition(ClampToSpriteBoundaries(beganPosition_));
  } else {
    SetKnobPosition(ClampToSpriteBoundaries(beganPosition_));
    beganPosition_ = RingPosition();
  }
  currentTouch_ = touch.fingerId;
  UpdateActiveTouchArea(originalBeganPosition_);
  stickied_ = false;
  touchStartTime_ = now;
  cameraStickX_ = 0;
  // Restarted before TouchMoved, which would otherwise measure the hold from an earlier touch and
  // could lock the arms immediately.
  lastLockMoveTime_ = now;
  TouchMoved(touch);
  knob.state = TouchSprite::State::Busy;
  ringLeft.linked = ringRight.linked = knob.linked = false;
  return consumeTouch;
}

bool TouchStickFullArmControl::TouchMoved(const engine::Touch& touch) {
  TouchStickFullArmControl* linked = linkedControl.Get();
  if ((linked && linked->IsActive()) || !currentTouch_ || *currentTouch_ != touch.fingerId ||
      !Layer())
    return false;
  double now = Now();
  Vector3 finger = Layer()->ScreenToTouch(touch.position);
  const Rect& area = worldActiveArea_;
  movedPosition_ = {std::clamp(finger.x, area.xMin(), area.xMax()),
                    std::clamp(finger.y, area.yMin(), area.yMax() - 0.01f), 0.0f};
  if (controlCamera) {
    // Uses the unclamped finger, so turning continues outside the area. A shift of 0.55 widths
    // gives (0.55 - 0.1) / 0.9 = 0.5, times the default speed 0.125 = 0.0625.
    float dx = area.width > 0 ? (finger.x - originalBeganPosition_.x) / area.width : 0.0f;
    cameraStickX_ = cameraRotationSpeed * DeadZone(dx, lowerDeadZone, 1.0f);
    movedPosition_.x = originalBeganPosition_.x;  // horizontal motion turns, the knob stays
  }
  if (snapAngles != SnapAngles::None) {
    Vector3 d = movedPosition_ - beganPosition_;
    float length = std::hypot(d.x, d.y);
    if (length > 0) {
      float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(static_cast<int>(snapAngles));
      float angle = std::round(std::atan2(d.y, d.x) / step) * step;
      movedPosition_ = beganPosition_ + Vector3(std::cos(angle) * length, std::sin(angle) * length, 0);
    }
  }
  Vector3 target = ClampToSpriteBoundaries(movedPosition_);
  // Compared before the knob is moved, so this is the travel since the last call. A drift that
  // stays within stickyMovementThreshold per call still counts as holding still.
  float moved = PlanarDistance(target, KnobPosition());
  if (moved > stickyMovementThreshold) lastLockMoveTime_ = now;
  if (moved > quickTapMovementThreshold) lastQuickTapMoveTime_ = now;
  // Stays set until TouchEnded, so moving the finger after the lock is reached, to pitch the arms,
  // does not lose it.
  if (Since(now, lastLockMoveTime_) >= stickyKnobDuration) alreadySticky_ = true;
  SetRingPosition(beganPosition_);
  SetKnobPosition(target);
  SetSides(movedPosition_);
  float range = WorldKnobRange();
  // Uses the finger rather than the knob, which sprite bounds may stop earlier. With a range of 2,
  // a rise of 1 gives 0.5 and a fall of 1 gives -0.5; the curve sees only the magnitude, so both
  // directions are shaped alike.
  float raw = range > 0 ? (movedPosition_.y - beganPosition_.y) / range : 0.0f;
  float shaped = Shape(std::fabs(raw)) * (raw < 0 ? -1.0f : 1.0f);
  if (leftActive_) leftValue_ = shaped;
  if (rightActive_) rightValue_ = shaped;
  if (!controlCamera) UpdateActiveTouchArea(movedPosition_);
  SetRingStates();
  float progress = alreadySticky_ ? 1.0f
                                  : std::min(Since(now, lastLockMoveTime_) /
                                                 std::max(stickyKnobDuration, 1e-6f),
                                             1.0f);
  ringLeft.lockProgress = ringLeft.state == TouchSprite::State::Idle ? 0.0f : progress;
  ringRight.lockProgress = ringRight.state == TouchSprite::State::Idle ? 0.0f : progress;
  SynchronizeLinkedControl();
  return consumeTouch;
}

// Sets speeds from the present distances, so ring and knob take resetDuration however far they
// are: 3 units in 0.1 s is 30 per second. Nothing moves here; Tick does that once the caller has
// no touch or lock left.
void TouchStickFullArmControl::Free() {
  activeTouchArea_ = TouchArea::None;
  leftValue_ = rightValue_ = 0;
  ringLeft.state = ringRight.state = TouchSprite::State::Idle;
  float ringDistance = PlanarDistance(resetPosition_, RingPosition());
  float knobDistance = PlanarDistance(RingPosition(), KnobPosition());
  ringResetSpeed_ = resetDuration > 0 ? ringDistance / resetDuration : ringDistance;
  knobResetSpeed_ = resetDuration > 0 ? knobDistance / resetDuration : WorldKnobRange();
}

bool TouchStickFullArmControl::TouchEnded(const engine::Touch& touch) {
  TouchStickFullArmControl* linked = linkedControl.Get();
  if ((linked && linked->IsActive()) || !currentTouch_ || *currentTouch_ != touch.fingerId)
    return false;
  double now = Now();
  // A short touch is no tap if the knob jumped during it: lifting at 0.08 s after a jump at 0.02 s
  // leaves 0.06, under the default 0.1.
  bool quickTap = Since(now, touchStartTime_) < quickTapThreshold &&
                  Since(now, lastQuickTapMoveTime_) >= quickTapThreshold;
  if (toggleArmsPerSide && quickTap) {
    Vector2 q = Xy(movedPosition_);
    if (worldActiveMiddleArea_.Contains(q)) {
      activeTouchArea_ = TouchArea::None;
    } else if (worldActiveLeftHandArea_.Contains(q)) {
      if (activeTouchArea_ == TouchArea::Middle) activeTouchArea_ = TouchArea::Right;
      else if (activeTouchArea_ == TouchArea::Left) activeTouchArea_ = TouchArea::None;
    } else if (worldActiveRightHandArea_.Contains(q)) {
      if (activeTouchArea_ == TouchArea::Middle) activeTouchArea_ = TouchArea::Left;
      else if (activeTouchArea_ == TouchArea::Right) activeTouchArea_ = TouchArea::None;
    }
    SetRingStates();
  }
  bool held = Since(now, lastLockMoveTime_) >= stickyKnobDuration || alreadySticky_;
  // A quick tap unlocks unless releaseStickyOnQuickTap is off or toggling leaves an arm working. A
  // 0.3 s touch on locked arms is no quick tap, so they stay locked.
  bool keep = !releaseStickyOnQuickTap || !quickTap ||
              (toggleArmsPerSide && activeTouchArea_ != TouchArea::None);
  if (held && keep)
    stickied_ = true;
  else
    Free();
  // Must precede SynchronizeLinkedControl, which clears the other control's touch only when none
  // is held here.
  currentTouch_.reset();
  cameraStickX_ = 0;
  alreadySticky_ = false;
  knob.state = TouchSprite::State::Idle;
  ringLeft.lockProgress = ringRight.lockProgress = 0;
  SynchronizeLinkedControl();
  return consumeTouch;
}

void TouchStickFullArmControl::ResetKnob() {
  Free();
  ringLeft.lockProgress = ringRight.lockProgress = 0;
  // A finger still on the screen is ignored from here on, because TouchMoved and TouchEnded
  // require a matching currentTouch_.
  currentTouch_.reset();
  knob.state = TouchSprite::State::Idle;
  stickied_ = false;
  SynchronizeLinkedControl();
}

// Copies one way, from the control that just changed. The touch id is not copied, so the mirror
// stays inactive, nor are positions: the mirror's Tick derives its own knob offset.
void TouchStickFullArmControl::SynchronizeLinkedControl() {
  TouchStickFullArmControl* other = linkedControl.Get();
  if (!other) return;
  if (!currentTouch_) other->currentTouch_.reset();
  other->leftValue_ = leftValue_;
  other->rightValue_ = rightValue_;
  other->activeTouchArea_ = activeTouchArea_;
  other->lastLockMoveTime_ = lastLockMoveTime_;
  other->ringResetSpeed_ = ringResetSpeed_;
  other->knobResetSpeed_ = knobResetSpeed_;
  other->stickied_ = stickied_;
  other->knob.state = knob.state;
  other->ringLeft.state = ringLeft.state;
  other->ringRight.state = ringRight.state;
  other->ringLeft.lockProgress = ringLeft.lockProgress;
  other->ringRight.lockProgress = ringRight.lockProgress;
  other->knob.linked = other->ringLeft.linked = other->ringRight.linked = true;
}

void TouchStickFullArmControl::FrameTick() {
  if (engine::Engine::HasInstance()) Tick(engine::Engine::Instance().UnscaledDeltaTime());
}

void TouchStickFullArmControl::Tick(float dt) {
  if (!Layer()) return;
  if (dirty_)
    ConfigureControl();
  else
    UpdateSprites();
  TouchStickFullArmControl* other = linkedControl.Get();
  bool mayReturn = !currentTouch_ && !stickied_ && (!other || (!other->IsActive() && !other->stickied_));
  if (other && other->IsActive()) {
    // The other knob's offset is scaled by the ratio of the areas: at half the width, an offset of
    // 2 becomes 1.
    Vector3 d = other->KnobPosition() - other->RingPosition();
    const Rect& mine = worldActiveArea_;
    const Rect& theirs = other->worldActiveArea_;
    float sx = theirs.width > 0 ? mine.width / theirs.width : 1.0f;
    float sy = theirs.height > 0 ? mine.height / theirs.height : 1.0f;
    SetKnobPosition(ClampToSpriteBoundaries(RingPosition() + Vector3(d.x * sx, d.y * sy, 0)));
    return;
  }
  if (!mayReturn) return;
  if (resetWhenDone && PlanarDistance(KnobPosition(), resetPosition_) > 0) {
    // The offset is taken first and added back, so the ring carries the knob along while the step
    // below closes the gap between them. With resetWhenDone off, the knob returns to the ring
    // where it stands.
    Vector3 d = KnobPosition() - RingPosition();
    SetRingPosition(MoveToward(RingPosition(), resetPosition_, ringResetSpeed_ * dt));
    SetKnobPosition(RingPosition() + d);
  }
  if (PlanarDistance(KnobPosition(), RingPosition()) > 0)
    SetKnobPosition(MoveToward(KnobPosition(), RingPosition(), knobResetSpeed_ * dt));
}
