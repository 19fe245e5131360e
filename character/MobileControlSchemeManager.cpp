/*
 * Selects one touch control scheme and answers input queries from it. InitializeControlSchemes
 * picks the list for the device type, SetControlScheme copies the chosen entry into active_, and
 * the query methods read only that copy. The first frame, and every later screen change it is
 * subscribed to, runs the same initialization. Particle hooks and FloppetControls::touchSchemes
 * are set after the first initialization, so callers coming through them find a scheme already
 * chosen.
 */
#include "character/MobileControlSchemeManager.h"

#include <stdexcept>

#include "character/FloppetHooks.h"
#include "character/MobileScreen.h"
#include "character/TouchStickFullArmControl.h"
#include "core/save/Options.h"
#include "engine/core/Log.h"
#include "engine/input/TouchStick.h"
#include "engine/scene/Object.h"

namespace {

engine::Ref<MobileControlSchemeManager>& Current() {
  static engine::Ref<MobileControlSchemeManager> current;
  return current;
}

// The middle area counts for both sides, so a touch there extends both arms at once.
bool Extends(TouchArea a, TouchArea side) { return a == side || a == TouchArea::Middle; }

}  // namespace

MobileControlSchemeManager* MobileControlSchemeManager::Instance() { return Current().Get(); }

void MobileControlSchemeManager::OnBuilt() { Current() = this; }

void MobileControlSchemeManager::OnFirstFrame() {
  // The check runs before anything is subscribed or registered, so a throw leaves no hook pointing
  // here.
  if (controlSchemesMobile.size() != 4 || controlSchemesTablet.size() != 4)
    throw std::logic_error("Control scheme lists are expected to have 4 entries.");
  InitializeControlSchemes();
  if (MobileScreen* screen = MobileScreen::Instance()) {
    engine::Ref<MobileControlSchemeManager> self(this);
    screenToken_ = screen->OnScreenPropertiesChanged.Subscribe([self] {
      if (self) self->InitializeControlSchemes();
    });
    subscribed_ = true;
  }
  FloppetControls::touchSchemes = this;
  // The three hooks look up Instance on each call instead of capturing this, so they answer false
  // once there is no manager and follow a newer one if it takes over.
  FloppetHooks::showArmExtendParticles = [] {
    MobileControlSchemeManager* m = Instance();
    return m && m->ShowArmExtendParticles();
  };
  FloppetHooks::showLeftArmLockParticles = [] {
    MobileControlSchemeManager* m = Instance();
    return m && m->ShowLeftArmLockParticles();
  };
  FloppetHooks::showRightArmLockParticles = [] {
    MobileControlSchemeManager* m = Instance();
    return m && m->ShowRightArmLockParticles();
  };
}

void MobileControlSchemeManager::OnDestroyed() {
  if (subscribed_)
    if (MobileScreen* screen = MobileScreen::Instance())
      screen->OnScreenPropertiesChanged.Unsubscribe(screenToken_);
  subscribed_ = false;
  // Both global references are cleared only while they still name this manager; a newer one that
  // has replaced it stays registered.
  if (FloppetControls::touchSchemes == this) FloppetControls::touchSchemes = nullptr;
  if (Current().Get() == this) Current() = engine::Ref<MobileControlSchemeManager>();
}

void MobileControlSchemeManager::InitializeControlSchemes() {
  // SetControlScheme only switches roots of the list in use. When the device type changes from
  // phone to tablet, the old phone root would stay active unless it is turned off here first.
  if (engine::Object* root = active_.root.Get()) root->SetActive(false);
  MobileScreen* screen = MobileScreen::Instance();
  bool tablet = screen && screen->ScreenType() == MobileScreen::Type::Tablet;
  current_ = tablet ? &controlSchemesTablet : &controlSchemesMobile;
  SetControlScheme(Options::ControlScheme(), Options::FloatingJoystick());
  SetHiddenJoystick(Options::HiddenJoystick());
}

void MobileControlSchemeManager::SetControlScheme(int mainScheme, int floatingStick) {
  // A call made before InitializeControlSchemes falls back to the phone list.
  if (!current_) current_ = &controlSchemesMobile;
  int chosen = mainScheme + 2 * floatingStick;
  for (int i = 0; i < static_cast<int>(current_->size()); ++i) {
    const ControlScheme& entry = (*current_)[static_cast<size_t>(i)];
    if (engine::Object* root = entry.root.Get()) root->SetActive(i == chosen);
    // The entry is copied, so later edits to the lists do not reach the queries until a scheme is
    // set again.
    if (i == chosen) active_ = entry;
  }
  // When no index matched, active_ is unchanged and the name logged is that of the earlier scheme,
  // although its root may just have been turned off.
  engine::Object* root = active_.root.Get();
  engine::Log::Info("Activated control scheme: " + (root ? root->Name() : std::string()));
}

// Works on the list in use, so a change of list needs another call; InitializeControlSchemes makes
// it after choosing the list.
void MobileControlSchemeManager::SetHiddenJoystick(int state) {
  if (!current_) return;
  // Every entry gets the look, so a later switch to a floating stick shows it too.
  for (const ControlScheme& entry : *current_) {
    engine::Object* root = entry.root.Get();
    engine::TouchStick* stick = root ? root->GetComponentInChildren<engine::TouchStick>(true) : nullptr;
    // Only sticks that snap to the initial touch are floating; fixed sticks keep their colors and
    // reset behavior.
    if (!stick || !stick->snapToInitialTouch) continue;
    // State 0 does not bring back an earlier color: it writes white with the configured opacity,
    // replacing whatever idle color the stick had.
    stick->ring.idleColor = state != 0 ? INVISIBLE : engine::Color(1, 1, 1, ringOpacity);
    stick->knob.idleColor = state != 0 ? INVISIBLE : engine::Color(1, 1, 1, knobOpacity);
    stick->resetWhenDone = state == 0;
  }
}

void MobileControlSchemeManager::ResetArmKnob() {
  if (TouchStickFullArmControl* arm = active_.fullArmController.Get()) arm->ResetKnob();
}

bool MobileControlSchemeManager::OverridesBodyPitch() const {
  return active_.bodyPitchController || active_.fullArmController;
}

// The pitch stick wins when a scheme has both controls. With the arm control alone the body takes
// the mean of the two arms: left 1 and right 0 give 0.5. With neither the result is 0, which
// OverridesBodyPitch lets callers tell apart from a centered stick.
float MobileControlSchemeManager::BodyPitch() const {
  if (const engine::TouchStick* s = active_.bodyPitchController.Get()) return s->Value().y;
  if (const TouchStickFullArmControl* arm = active_.fullArmController.Get())
    return (arm->LeftValue() + arm->RightValue()) * 0.5f;
  return 0.0f;
}

// With a pitch stick both arms get the same value as the body; separate arm pitches come only from
// the arm control.
float MobileControlSchemeManager::LeftArmPitch() const {
  if (const engine::TouchStick* s = active_.bodyPitchController.Get()) return s->Value().y;
  if (const TouchStickFullArmControl* arm = active_.fullArmController.Get()) return arm->LeftValue();
  return 0.0f;
}

float MobileControlSchemeManager::RightArmPitch() const {
  if (const engine::TouchStick* s = active_.bodyPitchController.Get()) return s->Value().y;
  if (const TouchStickFullArmControl* arm = active_.fullArmController.Get()) return arm->RightValue();
  return 0.0f;
}

bool MobileControlSchemeManager::HasArmControl() const {
  return static_cast<bool>(active_.fullArmController);
}

// Extension is all or nothing: 1 while the active touch area covers this side, otherwise 0, also
// when the scheme has no arm control.
float MobileControlSchemeManager::LeftExtend() const {
  const TouchStickFullArmControl* arm = active_.fullArmController.Get();
  return arm && Extends(arm->ActiveTouchArea(), TouchArea::Left) ? 1.0f : 0.0f;
}

float MobileControlSchemeManager::RightExtend() const {
  const TouchStickFullArmControl* arm = active_.fullArmController.Get();
  return arm && Extends(arm->ActiveTouchArea(), TouchArea::Right) ? 1.0f : 0.0f;
}

bool MobileControlSchemeManager::ShowLeftArmLockParticles() const {
  const TouchStickFullArmControl* arm = active_.fullArmController.Get();
  return arm && arm->LeftArmLocked();
}

bool MobileControlSchemeManager::ShowRightArmLockParticles() const {
  const TouchStickFullArmControl* arm = active_.fullArmController.Get();
  return arm && arm->RightArmLocked();
}

// Needs at least one extended arm and an active arm control.
bool MobileControlSchemeManager::ShowTransparentFloppet() const {
  const TouchStickFullArmControl* arm = active_.fullArmController.Get();
  return arm && (LeftExtend() > 0 || RightExtend() > 0) && arm->IsActive();
}
