/*
 * Builds the set of named input actions and keeps the one instance that is shared between players.
 * The constructor creates the actions without bindings, and CreateWithControllerBindings adds the
 * controller bindings for a stick layout and the inversion choices. Shared builds a set from the
 * saved options when none exists, SetShared replaces it and ResetStatics drops it, all working on
 * the same static pointer.
 */
#include "character/PlayerActions.h"

#include "core/save/Options.h"

using engine::Binding;
using engine::InputControlType;

namespace {
// Returns the pointer by reference so that the functions below can fill, replace or clear the same
// slot.
std::shared_ptr<PlayerActions>& SharedSet() {
  static std::shared_ptr<PlayerActions> set;
  return set;
}
}  // namespace

// Members are initialised in the order the header declares them, not the order written here. Move
// and Look take references to their four direction actions, so those must stay declared before
// them.
PlayerActions::PlayerActions()
    : LeftHand(CreateAction("Left Hand")),
      RightHand(CreateAction("Right Hand")),
      Jump(CreateAction("Jump")),
      Unconscious(CreateAction("Play Dead")),
      Left(CreateAction("Move Left")),
      Right(CreateAction("Move Right")),
      Forward(CreateAction("Move Forward")),
      Back(CreateAction("Move Back")),
      Move(CreateTwoAxisAction(Left, Right, Back, Forward)),
      LookLeft(CreateAction("Look Left")),
      LookRight(CreateAction("Look Right")),
      LookUp(CreateAction("Look Up")),
      LookDown(CreateAction("Look Down")),
      ReleaseArms(CreateAction("Release Arms")),
      Calibrate(CreateAction("Calibrate")),
      ViewPlayerNames(CreateAction("View Player Names")),
      Look(CreateTwoAxisAction(LookLeft, LookRight, LookDown, LookUp)) {
  LookLeft.raw = LookRight.raw = LookUp.raw = LookDown.raw = true;
  Look.raw = true;
}

std::shared_ptr<PlayerActions> PlayerActions::CreateWithControllerBindings(int layout, bool invert, bool invertH,
                                                                           float /*hSensitivity*/,
                                                                           float /*vSensitivity*/,
                                                                           bool jumpToReleaseArms,
                                                                           bool tapScreenToReleaseArms) {
  auto set = std::make_shared<PlayerActions>();
  auto bind = [](engine::InputAction& a, InputControlType c) { a.AddDefaultBinding(Binding::Control(c)); };
  bind(set->LeftHand, InputControlType::LeftTrigger);
  bind(set->RightHand, InputControlType::RightTrigger);
  bind(set->Jump, InputControlType::Action1);
  bind(set->Unconscious, InputControlType::Action3);
  bind(set->Calibrate, InputControlType::DPadDown);
  if (tapScreenToReleaseArms) bind(set->ReleaseArms, InputControlType::Action4);

  // Layout 0 walks with the left stick; 1, 2 or a negative value all walk with the right one.
  const bool walkLeft = layout == 0;  // the walking stick; the other one looks
  using T = InputControlType;
  const T walkUp = walkLeft ? T::LeftStickUp : T::RightStickUp;
  const T walkDown = walkLeft ? T::LeftStickDown : T::RightStickDown;
  const T walkLeftDir = walkLeft ? T::LeftStickLeft : T::RightStickLeft;
  const T walkRightDir = walkLeft ? T::LeftStickRight : T::RightStickRight;
  const T lookUp = walkLeft ? T::RightStickUp : T::LeftStickUp;
  const T lookDown = walkLeft ? T::RightStickDown : T::LeftStickDown;
  const T lookLeft = walkLeft ? T::RightStickLeft : T::LeftStickLeft;
  const T lookRight = walkLeft ? T::RightStickRight : T::LeftStickRight;
  bind(set->Forward, walkUp);
  bind(set->Back, walkDown);
  bind(set->Left, walkLeftDir);
  bind(set->Right, walkRightDir);
  // Inversion swaps which action a stick direction feeds and leaves the look values alone. With
  // layout 0 and invert set, LookUp gets RightStickDown and LookDown gets RightStickUp; walking is
  // unaffected.
  bind(set->LookUp, invert ? lookDown : lookUp);
  bind(set->LookDown, invert ? lookUp : lookDown);
  bind(set->LookLeft, invertH ? lookRight : lookLeft);
  bind(set->LookRight, invertH ? lookLeft : lookRight);
  // Uses the button of the stick that looks, so it moves to the other side with the layout.
  bind(set->ViewPlayerNames, walkLeft ? T::RightStickButton : T::LeftStickButton);

  set->HScale = set->VScale = 1.0f;
  set->jumpToReleaseArms = jumpToReleaseArms;
  return set;
}

// The returned reference is to the slot itself, so it shows a later replacement. A caller that
// needs to keep one particular set must copy the shared_ptr.
const std::shared_ptr<PlayerActions>& PlayerActions::Shared() {
  std::shared_ptr<PlayerActions>& set = SharedSet();
  if (!set) {
    const ControllerBindingSettings& s = Options::controllerBindings;
    set = CreateWithControllerBindings(s.layout, s.invert, s.invertH, s.hSensitivity, s.vSensitivity,
                                       s.jumpToReleaseArms, s.tapScreenToReleaseArms);
  }
  return set;
}

// Only swaps the pointer; players pick up the new set when PlayerManager::ApplyControls runs.
// Passing null makes the next Shared call rebuild from the options.
void PlayerActions::SetShared(std::shared_ptr<PlayerActions> set) { SharedSet() = std::move(set); }

void PlayerActions::ResetStatics() { SharedSet().reset(); }
