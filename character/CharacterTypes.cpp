/*
 * Fills the shared type registry with the character and touch components, giving each a name and,
 * where it has settings, the members that can be reached by name. RegisterCharacterTypes is the
 * wider entry: it also runs RegisterPlayerTypes and ends with RegisterTouchTypes, which in turn
 * registers the input types first. Plain members go in as fields, while values that need a
 * conversion or a setter go in as properties. Order matters where one type names another as its
 * base.
 */
#include "character/CharacterTypes.h"

#include "character/Carryable.h"
#include "character/CollisionSensor.h"
#include "character/Floppet.h"
#include "character/FloppetHead.h"
#include "character/FloppetMotion2.h"
#include "character/GrabManager.h"
#include "character/GrabParticles.h"
#include "character/GroundManager.h"
#include "character/PlayerTypes.h"
#include "character/StatMonitorFloppet.h"
#include "character/GroundVehicle.h"
#include "character/HipBall.h"
#include "character/MobileControlScale.h"
#include "character/MobileControlSchemeManager.h"
#include "character/MobileScreen.h"
#include "character/SafeAreaCameraSize.h"
#include "character/TouchStickFullArmControl.h"
#include "character/TriggerOnQuickSwipe.h"
#include "character/Ragdoll.h"
#include "character/StandingRagdoll.h"
#include "character/ReleaseGrabTrigger.h"
#include "engine/input/InputTypes.h"
#include "engine/input/TouchStick.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Reflection.h"

void RegisterCharacterTypes() {
  // The reference matters: a plain auto would ask for a copy of the registry, and the
  // registrations would not reach the shared one.
  auto& reg = engine::TypeRegistry::Instance();
  reg.Register<Floppet>("Floppet").Field("maxUnconsciousTime", &Floppet::maxUnconsciousTime);
  // Registered by name alone, like several types below: such a component can be named, but this
  // call exposes none of its members.
  reg.Register<Ragdoll>("Ragdoll");
  reg.Register<StandingRagdoll>("StandingRagdoll").Field("standForce", &StandingRagdoll::standForce);
  reg.Register<CollisionSensor>("CollisionSensor")
      .Field("knockdown", &CollisionSensor::knockdown)
      .Field("groundCheck", &CollisionSensor::groundCheck)
      .Field("handToHandClimb", &CollisionSensor::handToHandClimb);
  reg.Register<GroundManager>("GroundManager");
  reg.Register<GroundVehicle>("GroundVehicle");
  reg.Register<GrabManager>("GrabManager");
  reg.Register<StatMonitorFloppet>("StatMonitorFloppet");
  reg.Register<GrabParticles>("GrabParticles")
      .Field("leftGrabSystem", &GrabParticles::leftGrabSystem)
      .Field("rightGrabSystem", &GrabParticles::rightGrabSystem)
      .Field("leftArmExtendSystem", &GrabParticles::leftArmExtendSystem)
      .Field("rightArmExtendSystem", &GrabParticles::rightArmExtendSystem)
      .Field("leftArmLockSystem", &GrabParticles::leftArmLockSystem)
      .Field("rightArmLockSystem", &GrabParticles::rightArmLockSystem);
  // The mask is unsigned in the class but shows as an int here. The casts keep all 32 bits, so a
  // mask with every layer set reads as -1, and writing -1 sets every layer again.
  reg.Register<Ball>("Ball").Property<int>(
      "collisionLayers", [](const Ball& b) { return static_cast<int>(b.collisionLayers); },
      [](Ball& b, const int& v) { b.collisionLayers = static_cast<uint32_t>(v); });
  // The registered name includes the namespace, so the bare class name is a different string.
  reg.Register<FloppetAPI::ReleaseGrabTrigger>("FloppetAPI::ReleaseGrabTrigger");
  // Goes through the accessor pair, so a write by name runs SetGrabLayers rather than storing into
  // a member directly.
  reg.Register<FloppetMotion2>("FloppetMotion2")
      .Property("grabLayers", &FloppetMotion2::GrabLayers, &FloppetMotion2::SetGrabLayers);
  // Properties rather than fields because SetForceHalfDistance also clears reportedHalfDistance,
  // which lets a new bad value be logged again; the other setters just store. The aiming names
  // stand in the order of the enum values, None 0, ForwardAxis 1 and DirectionToCenter 2, so a
  // change to the enum has to be made here too. reportedHalfDistance is run-time state and is left
  // out.
  reg.Register<Carryable>("Carryable")
      .Property("liftForceMultiplier", &Carryable::LiftForceMultiplier, &Carryable::SetLiftForceMultiplier)
      .Property("forceHalfDistance", &Carryable::ForceHalfDistance, &Carryable::SetForceHalfDistance)
      .Property("damping", &Carryable::Damping, &Carryable::SetDamping)
      .Property("aiming", &Carryable::Aiming, &Carryable::SetAiming, {"None", "ForwardAxis", "DirectionToCenter"})
      .Property("aimSpring", &Carryable::AimSpring, &Carryable::SetAimSpring)
      .Property("aimTorque", &Carryable::AimTorque, &Carryable::SetAimTorque)
      .Property("alwaysForward", &Carryable::AlwaysForward, &Carryable::SetAlwaysForward)
      .Property("aimAnglePower", &Carryable::AimAnglePower, &Carryable::SetAimAnglePower)
      .Property("aimDistPower", &Carryable::AimDistPower, &Carryable::SetAimDistPower)
      .Property("limitAlignToHorizontal", &Carryable::LimitAlignToHorizontal, &Carryable::SetLimitAlignToHorizontal)
      .Property("handForceMultiplier", &Carryable::HandForceMultiplier, &Carryable::SetHandForceMultiplier);
  // A marker without settings, so there is nothing beyond the name to register.
  reg.Register<TargetHelper>("TargetHelper");
  // Has to stay ahead of FloppetHead, whose base WaterSensor is not registered by this function
  // itself.
  RegisterPlayerTypes();
  // After the water sensor it derives from.
  reg.Register<FloppetHead>("FloppetHead")
      .Base<WaterSensor>()
      .Field("drownTime", &FloppetHead::drownTime)
      .Field("drownDepth", &FloppetHead::drownDepth)
      .Field("sounds", &FloppetHead::sounds)
      .Field("floppetAudio", &FloppetHead::floppetAudio);
  RegisterTouchTypes();
}

// Fetches the registry and registers the input types itself, so it can also be called without
// RegisterCharacterTypes.
void RegisterTouchTypes() {
  engine::RegisterInputTypes();
  engine::TypeRegistry& reg = engine::TypeRegistry::Instance();
  // Runs row by row from the top: TopLeft has index 0, MiddleCenter 4 and BottomRight 8. Like the
  // aiming names, the list accompanies an enum, so a reordering there has to be repeated here.
  const std::vector<std::string> anchors = {"TopLeft",    "TopCenter",    "TopRight",
                                            "MiddleLeft", "MiddleCenter", "MiddleRight",
                                            "BottomLeft", "BottomCenter", "BottomRight"};
  // Shared by offsetUnitType and areaUnitType below, so an edit here changes the names of both.
  const std::vector<std::string> units = {"Percent", "Pixels"};
  reg.Register<SafeAreaCameraSize>("SafeAreaCameraSize");
  reg.Register<MobileScreen>("MobileScreen")
      .Field("touchControls", &MobileScreen::touchControls)
      .Field("tabletInchScreenThreshold", &MobileScreen::tabletInchScreenThreshold)
      .Field("phoneTargetResolutionHeight", &MobileScreen::phoneTargetResolutionHeight)
      .Field("tabletTargetResolutionHeight", &MobileScreen::tabletTargetResolutionHeight);
  // The four properties are read straight from their members but written through setters, so
  // whatever a setter does besides storing also happens for a value set by name. The fields after
  // them are written with no such step; one that gains a setter with side effects has to become a
  // property. The value types are spelled out because the accessors here are lambdas.
  reg.Register<TouchStickFullArmControl>("TouchStickFullArmControl")
      .Property<engine::TouchAnchor>("anchor", [](const TouchStickFullArmControl& c) { return c.anchor; },
                [](TouchStickFullArmControl& c, const engine::TouchAnchor& v) { c.SetAnchor(v); }, anchors)
      .Property<engine::TouchUnitType>("offsetUnitType", [](const TouchStickFullArmControl& c) { return c.offsetUnitType; },
                [](TouchStickFullArmControl& c, const engine::TouchUnitType& v) { c.SetOffsetUnitType(v); }, units)
      .Property<engine::Vector2>("offset", [](const TouchStickFullArmControl& c) { return c.offset; },
                [](TouchStickFullArmControl& c, const engine::Vector2& v) { c.SetOffset(v); })
      .Property<engine::TouchUnitType>("areaUnitType", [](const TouchStickFullArmControl& c) { return c.areaUnitType; },
                [](TouchStickFullArmControl& c, const engine::TouchUnitType& v) { c.SetAreaUnitType(v); }, units)
      .Field("totalAreaWidth", &TouchStickFullArmControl::totalAreaWidth)
      .Field("middleAreaWidth", &TouchStickFullArmControl::middleAreaWidth)
      .Field("areaHeight", &TouchStickFullArmControl::areaHeight)
      .Field("lowerDeadZone", &TouchStickFullArmControl::lowerDeadZone)
      .Field("upperDeadZone", &TouchStickFullArmControl::upperDeadZone)
      .Field("consumeTouch", &TouchStickFullArmControl::consumeTouch)
      .Field("controlCamera", &TouchStickFullArmControl::controlCamera)
      .Field("cameraRotationSpeed", &TouchStickFullArmControl::cameraRotationSpeed)
      .Field("inputCurve", &TouchStickFullArmControl::inputCurve)
      .Field("snapToInitialTouch", &TouchStickFullArmControl::snapToInitialTouch)
      .Field("resetWhenDone", &TouchStickFullArmControl::resetWhenDone)
      .Field("resetDuration", &TouchStickFullArmControl::resetDuration)
      .Field("stickyKnobDuration", &TouchStickFullArmControl::stickyKnobDuration)
      .Field("stickyMovementThreshold", &TouchStickFullArmControl::stickyMovementThreshold)
      .Field("quickTapMovementThreshold", &TouchStickFullArmControl::quickTapMovementThreshold)
      .Field("doubleTapThreshold", &TouchStickFullArmControl::doubleTapThreshold)
      .Field("releaseStickyOnQuickTap", &TouchStickFullArmControl::releaseStickyOnQuickTap)
      .Field("quickTapThreshold", &TouchStickFullArmControl::quickTapThreshold)
      .Field("toggleArmsPerSide", &TouchStickFullArmControl::toggleArmsPerSide)
      .Field("linkedControl", &TouchStickFullArmControl::linkedControl)
      .Field("extendActiveArea", &TouchStickFullArmControl::extendActiveArea)
      .Field("ringLeftSize", &TouchStickFullArmControl::ringLeftSize)
      .Field("ringRightSize", &TouchStickFullArmControl::ringRightSize)
      .Field("knobSize", &TouchStickFullArmControl::knobSize);
  reg.Register<TriggerOnQuickSwipe>("TriggerOnQuickSwipe")
      .Field("swipeSpeedThreshold", &TriggerOnQuickSwipe::swipeSpeedThreshold)
      .Field("swipeLinearityThreshold", &TriggerOnQuickSwipe::swipeLinearityThreshold);
  // Three of these names begin with a capital, as the members do; data that refers to them needs
  // the same spelling.
  reg.Register<MobileControlScale>("MobileControlScale")
      .Field("TouchStick", &MobileControlScale::TouchStick)
      .Field("ArmStick", &MobileControlScale::ArmStick)
      .Field("TouchButton", &MobileControlScale::TouchButton)
      .Field("stickLargeScreenMultiplier", &MobileControlScale::stickLargeScreenMultiplier)
      .Field("armstickLargeScreenMultiplier", &MobileControlScale::armstickLargeScreenMultiplier)
      .Field("armstickOffsetDivider", &MobileControlScale::armstickOffsetDivider)
      .Field("buttonLargeScreenMultiplier", &MobileControlScale::buttonLargeScreenMultiplier);
  // The mobile and tablet schemes are separate members, so setting one by name leaves the other as
  // it was.
  reg.Register<MobileControlSchemeManager>("MobileControlSchemeManager")
      .Field("knobOpacity", &MobileControlSchemeManager::knobOpacity)
      .Field("ringOpacity", &MobileControlSchemeManager::ringOpacity)
      .Field("controlSchemesMobile", &MobileControlSchemeManager::controlSchemesMobile)
      .Field("controlSchemesTablet", &MobileControlSchemeManager::controlSchemesTablet);
}
