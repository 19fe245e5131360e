/*
 * Turns recorded base values of a stick, an arm control and a button into the values the controls
 * use. OnFirstFrame records the bases, scales once and then subscribes ScaleControls to the
 * screen's change event. Each pass starts from the bases and not from the controls' present
 * fields, so repeated passes do not compound.
 */
#include "character/MobileControlScale.h"

#include "character/MobileScreen.h"
#include "character/TouchStickFullArmControl.h"
#include "engine/input/TouchStick.h"

void MobileControlScale::OnFirstFrame() {
  // The bases are read before the first ScaleControls, because that call overwrites the same
  // fields.
  if (const engine::TouchStick* s = TouchStick.Get())
    stick_ = {s->offset, s->ringSize, s->knobSize, s->knobRange};
  if (const TouchStickFullArmControl* a = ArmStick.Get())
    arm_ = {a->offset, a->ringLeftSize, a->ringRightSize, a->knobSize, a->middleAreaWidth};
  if (const engine::TouchButton* b = TouchButton.Get()) button_ = {b->offset, b->buttonSize};
  ScaleControls();
  // If no screen exists at this point nothing is subscribed, and the controls keep the scale just
  // applied.
  if (MobileScreen* screen = MobileScreen::Instance()) {
    engine::Ref<MobileControlScale> self(this);
    screenToken_ = screen->OnScreenPropertiesChanged.Subscribe([self] {
      if (self) self->ScaleControls();
    });
    subscribed_ = true;
  }
}

void MobileControlScale::OnDestroyed() {
  if (subscribed_)
    if (MobileScreen* screen = MobileScreen::Instance())
      screen->OnScreenPropertiesChanged.Unsubscribe(screenToken_);
  subscribed_ = false;
}

void MobileControlScale::ScaleControls() {
  const MobileScreen* screen = MobileScreen::Instance();
  bool tablet = screen && screen->ScreenType() == MobileScreen::Type::Tablet;
  float stickMul = tablet ? stickLargeScreenMultiplier : 1.0f;
  float armMul = tablet ? armstickLargeScreenMultiplier : 1.0f;
  float armOffsetDiv = tablet ? armstickOffsetDivider : 1.0f;
  float buttonMul = tablet ? buttonLargeScreenMultiplier : 1.0f;
  // A divider of 0 counts as 1, so the arm offset stays finite.
  if (!(armOffsetDiv != 0.0f)) armOffsetDiv = 1.0f;
  // Authored for a 5-inch screen; without a measured screen the authored values stand.
  float divisor = screen && screen->DiagonalInches() > 0.0f ? screen->DiagonalInches() / 5.0f : 1.0f;

  // On a 10-inch tablet the divisor is 2; with a stick multiplier of 1.5 a ring recorded as 200
  // becomes 200 * 1.5 / 2 = 150. ConfigureControl comes last, once the new values are in the
  // fields.
  if (engine::TouchStick* s = TouchStick.Get()) {
    s->offset = stick_.offset * stickMul / divisor;
    s->knobRange = stickMul * stick_.knobRange / divisor;
    s->ringSize = stick_.ringSize * stickMul / divisor;
    s->knobSize = stick_.knobSize * stickMul / divisor;
    s->ConfigureControl();
  }
  if (TouchStickFullArmControl* a = ArmStick.Get()) {
    a->SetOffset(arm_.offset * (armMul / armOffsetDiv) / divisor);
    a->ringLeftSize = arm_.ringLSize * armMul / divisor;
    a->ringRightSize = arm_.ringRSize * armMul / divisor;
    a->knobSize = arm_.knobSize * armMul / divisor;
    a->middleAreaWidth = armMul * arm_.areaWidth / divisor;
    a->ConfigureControl();
  }
  if (engine::TouchButton* b = TouchButton.Get()) {
    b->offset = button_.offset * buttonMul / divisor;
    b->buttonSize = button_.size * buttonMul / divisor;
    b->ConfigureControl();
  }
}
