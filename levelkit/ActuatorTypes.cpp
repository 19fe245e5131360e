/*
 * Fills the engine's shared type registry so that scene files can name the actuator types and
 * their settings. Each entry ties a name to a class, links a base if it has one, then binds
 * settings. Field hands over a member pointer, so the value goes straight into the member, while
 * Property goes through a getter and setter, so the class can turn a value down. ControlFromAngle
 * refuses Y or Z while CalculateAngleCorrectly is on and refuses that flag on Y or Z, so of two
 * conflicting settings the first applied stays.
 */
#include "levelkit/ActuatorTypes.h"

#include "audio/ServoSound.h"
#include "audio/Sound2.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Reflection.h"
#include "levelkit/AngleControls.h"
#include "levelkit/AutomaticDoors.h"
#include "levelkit/Gearbox.h"
#include "levelkit/IgnoreCollisionOverlap.h"
#include "levelkit/LerpNodes.h"
#include "levelkit/SetterNodes.h"
#include "levelkit/SignalTweens.h"

namespace FloppetAPI {

// Settings that divide a law or only make sense together load through their setters, which
// refuse what would break the object and keep the old value.
void RegisterActuatorTypes() {
  // The quoted strings are the keys scenes use. A C++ member can be renamed as long as its string
  // stays, but a changed string no longer matches scenes that hold the old one.
  auto& r = engine::TypeRegistry::Instance();
  // No base is linked, so these two settings are all that scenes can set on it.
  r.Register<IgnoreCollisionOverlap>("FloppetAPI::IgnoreCollisionOverlap")
      .Field("volumeCollider", &IgnoreCollisionOverlap::volumeCollider)
      .Field("recursive", &IgnoreCollisionOverlap::recursive);

  // --- lerp and effect nodes ---
  r.Register<LerpBase>("FloppetAPI::LerpBase").Base<Node>().Field("input", &LerpBase::input);
  // input is not listed here because the LerpBase link brings it in.
  r.Register<LerpEmission>("FloppetAPI::LerpEmission")
      .Base<LerpBase>()
      .Field("from", &LerpEmission::from)
      .Field("to", &LerpEmission::to)
      .Field("showDebug", &LerpEmission::showDebug);
  // LerpBase holds no ends, so a lerp type that has from and to must bind its own pair.
  r.Register<LerpLightIntensity>("FloppetAPI::LerpLightIntensity")
      .Base<LerpBase>()
      .Field("from", &LerpLightIntensity::from)
      .Field("to", &LerpLightIntensity::to);
  // Here the ends are sets instead of from and to: two colours and one rate for off, the same for
  // on, with timer belonging to neither.
  r.Register<LerpParticles>("FloppetAPI::LerpParticles")
      .Base<LerpBase>()
      .Field("colorOff1", &LerpParticles::colorOff1)
      .Field("colorOff2", &LerpParticles::colorOff2)
      .Field("colorOn1", &LerpParticles::colorOn1)
      .Field("colorOn2", &LerpParticles::colorOn2)
      .Field("rateOff", &LerpParticles::rateOff)
      .Field("rateOn", &LerpParticles::rateOn)
      .Field("timer", &LerpParticles::timer);
  r.Register<LerpPitch>("FloppetAPI::LerpPitch").Base<LerpBase>().Field("from", &LerpPitch::from).Field("to", &LerpPitch::to);
  r.Register<LerpVolume>("FloppetAPI::LerpVolume").Base<LerpBase>().Field("from", &LerpVolume::from).Field("to", &LerpVolume::to);
  // A separate class from LerpVolume, with showDebug besides; a setting added to one does not
  // reach the other.
  r.Register<LerpVolumeAudioSource>("FloppetAPI::LerpVolumeAudioSource")
      .Base<LerpBase>()
      .Field("from", &LerpVolumeAudioSource::from)
      .Field("to", &LerpVolumeAudioSource::to)
      .Field("showDebug", &LerpVolumeAudioSource::showDebug);
  // This links Node rather than LerpBase, so input has to be bound here; without that line a scene
  // could not name it.
  r.Register<SignalSetActive>("FloppetAPI::SignalSetActive")
      .Base<Node>()
      .Field("input", &SignalSetActive::input)
      .Field("target", &SignalSetActive::target);
  r.Register<SignalPlayAnimation>("FloppetAPI::SignalPlayAnimation")
      .Base<Node>()
      .Field("input", &SignalPlayAnimation::input)
      .Field("animationName", &SignalPlayAnimation::animationName);
  r.Register<SignalScenicEvent>("FloppetAPI::SignalScenicEvent")
      .Base<Node>()
      .Field("input", &SignalScenicEvent::input)
      .Field("onlyTriggerOnce", &SignalScenicEvent::onlyTriggerOnce)
      .Field("triggerEvent", &SignalScenicEvent::triggerEvent)
      .Field("resetEvent", &SignalScenicEvent::resetEvent);

  // --- doors ---
  r.Register<AutomaticDoor>("FloppetAPI::AutomaticDoor")
      .Base<LerpBase>()
      .Field("slideJoint", &AutomaticDoor::slideJoint)
      .Field("doorForce", &AutomaticDoor::doorForce)
      .Property("doorSpeed", &AutomaticDoor::DoorSpeed, &AutomaticDoor::SetDoorSpeed)
      .Property("tension", &AutomaticDoor::Tension, &AutomaticDoor::SetTension);
  // Unlike AutomaticDoor, which gets input from LerpBase, this links Node and binds input itself.
  // The settings with setters are doorSpeed and tensionDist; doorForce and gap are written as
  // given, so a limit on those would need a setter and a Property entry here.
  r.Register<AutomaticDoorDual>("FloppetAPI::AutomaticDoorDual")
      .Base<Node>()
      .Field("input", &AutomaticDoorDual::input)
      .Field("leftJoint", &AutomaticDoorDual::leftJoint)
      .Field("rightJoint", &AutomaticDoorDual::rightJoint)
      .Field("doorForce", &AutomaticDoorDual::doorForce)
      .Property("doorSpeed", &AutomaticDoorDual::DoorSpeed, &AutomaticDoorDual::SetDoorSpeed)
      .Field("gap", &AutomaticDoorDual::gap)
      .Property("tensionDist", &AutomaticDoorDual::TensionDist, &AutomaticDoorDual::SetTensionDist);

  // --- tweens ---
  r.Register<SignalTweenBase>("SignalTweenBase")
      .Field("triggerSignal", &SignalTweenBase::triggerSignal)
      .Field("isDiscrete", &SignalTweenBase::isDiscrete)
      .Field("tweenTime", &SignalTweenBase::tweenTime)
      .Field("invert", &SignalTweenBase::invert)
      .Field("sound", &SignalTweenBase::sound)
      .Field("servoSound", &SignalTweenBase::servoSound)
      .Field("restartServoOnSwitch", &SignalTweenBase::restartServoOnSwitch);
  // Tween names carry no FloppetAPI:: prefix, unlike the types in the other groups. Adding it for
  // uniformity would cut off scenes that name them without it.
  r.Register<SignalTweenPosition>("SignalTweenPosition")
      .Base<SignalTweenBase>()
      .Field("offPos", &SignalTweenPosition::offPos)
      .Field("onPos", &SignalTweenPosition::onPos)
      .Field("relative", &SignalTweenPosition::relative);
  // relative is bound here and on SignalTweenPosition, not on the shared base, where it would also
  // show up on the light, emission and particle tweens.
  r.Register<SignalTweenRotation>("SignalTweenRotation")
      .Base<SignalTweenBase>()
      .Field("offRot", &SignalTweenRotation::offRot)
      .Field("onRot", &SignalTweenRotation::onRot)
      .Field("relative", &SignalTweenRotation::relative)
      .Field("eulerInterpolate", &SignalTweenRotation::eulerInterpolate);
  r.Register<SignalLight>("SignalLight").Base<SignalTweenBase>().Field("intensity", &SignalLight::intensity);
  r.Register<SignalEmission>("SignalEmission")
      .Base<SignalTweenBase>()
      .Field("emissionColor", &SignalEmission::emissionColor)
      .Field("emission", &SignalEmission::emission);
  // The same seven setting names as LerpParticles, bound to another class. This one gets its
  // trigger, timing and sound settings from SignalTweenBase, while LerpParticles gets input from
  // LerpBase.
  r.Register<SignalTweenParticles>("SignalTweenParticles")
      .Base<SignalTweenBase>()
      .Field("colorOff1", &SignalTweenParticles::colorOff1)
      .Field("colorOff2", &SignalTweenParticles::colorOff2)
      .Field("colorOn1", &SignalTweenParticles::colorOn1)
      .Field("colorOn2", &SignalTweenParticles::colorOn2)
      .Field("timer", &SignalTweenParticles::timer)
      .Field("rateOff", &SignalTweenParticles::rateOff)
      .Field("rateOn", &SignalTweenParticles::rateOn);

  // --- setters ---
  r.Register<SignalSetAngularVelocity>("FloppetAPI::SignalSetAngularVelocity")
      .Base<Node>()
      .Field("input", &SignalSetAngularVelocity::input)
      .Field("maxForce", &SignalSetAngularVelocity::maxForce)
      .Field("maxVelocity", &SignalSetAngularVelocity::maxVelocity)
      .Field("infiniteTorque", &SignalSetAngularVelocity::infiniteTorque)
      .Field("freeSpin", &SignalSetAngularVelocity::freeSpin)
      .Field("Powered", &SignalSetAngularVelocity::Powered)
      .Field("triggerSignal", &SignalSetAngularVelocity::triggerSignal)
      .Field("joint", &SignalSetAngularVelocity::joint)
      .Field("body", &SignalSetAngularVelocity::body)
      .Field("showDebug", &SignalSetAngularVelocity::showDebug);
  r.Register<SignalSetKinematic>("FloppetAPI::SignalSetKinematic")
      .Base<Node>()
      .Field("input", &SignalSetKinematic::input)
      .Field("body", &SignalSetKinematic::body);
  // incrementlMovement is spelled as the member is. Straightening the key alone would leave scenes
  // that use the present spelling without a match.
  r.Register<SignalSetRotation>("FloppetAPI::SignalSetRotation")
      .Base<Node>()
      .Field("input", &SignalSetRotation::input)
      .Field("tickedOver", &SignalSetRotation::tickedOver)
      .Field("multiplier", &SignalSetRotation::multiplier)
      .Field("rotationVector", &SignalSetRotation::rotationVector)
      .Field("applyToJoint", &SignalSetRotation::applyToJoint)
      .Field("triggerSignal", &SignalSetRotation::triggerSignal)
      .Field("incrementlMovement", &SignalSetRotation::incrementlMovement)
      .Field("showDebug", &SignalSetRotation::showDebug);
  // triggerSignal is this class's own member: the setters link Node, not SignalTweenBase, so each
  // one that has the setting binds it separately.
  r.Register<SignalSetScale>("FloppetAPI::SignalSetScale")
      .Base<Node>()
      .Field("input", &SignalSetScale::input)
      .Field("targetScale", &SignalSetScale::targetScale)
      .Field("triggerSignal", &SignalSetScale::triggerSignal);
  r.Register<SignalSetTranslation>("FloppetAPI::SignalSetTranslation")
      .Base<Node>()
      .Field("input", &SignalSetTranslation::input)
      .Field("multiplier", &SignalSetTranslation::multiplier)
      .Field("translationVector", &SignalSetTranslation::translationVector)
      .Field("transformLocal", &SignalSetTranslation::transformLocal)
      .Field("triggerSignal", &SignalSetTranslation::triggerSignal);

  // --- angle controls ---
  r.Register<ControlFromAngle>("FloppetAPI::ControlFromAngle")
      .Base<Node>()
      .Field("output", &ControlFromAngle::output)
      .Field("target", &ControlFromAngle::target)
      .Field("useParentLocation", &ControlFromAngle::useParentLocation)
      .Field("newPosition", &ControlFromAngle::newPosition)
      .Property("axis", &ControlFromAngle::GetAxis, &ControlFromAngle::SetAxis, {"X", "Y", "Z"})
      .Field("rangeRotations", &ControlFromAngle::rangeRotations)
      .Field("currentValue", &ControlFromAngle::currentValue)
      .Field("allowNegative", &ControlFromAngle::allowNegative)
      .Field("clampFullRotation", &ControlFromAngle::clampFullRotation)
      .Property("CalculateAngleCorrectly", &ControlFromAngle::CalculateAngleCorrectly,
                &ControlFromAngle::SetCalculateAngleCorrectly)
      .Field("ResetToZeroOnRestart", &ControlFromAngle::ResetToZeroOnRestart)
      .Field("showDebug", &ControlFromAngle::showDebug);
  // The three actuators link no Node, as they have no ports and are driven through SetControlValue
  // by a ControlFromAngle whose target is their object. body is left out here because OnBuilt
  // takes it from the same object when empty.
  r.Register<ControlRotation>("FloppetAPI::ControlRotation")
      .Field("axis", &ControlRotation::axis)
      .Field("min", &ControlRotation::min)
      .Field("max", &ControlRotation::max);
  // min and max load unchecked and need not be in order: with min 2 and max 1 the limit goes from
  // 2 down to 1 as the value rises from 0 to 1. joint and body are looked up at activation.
  r.Register<ControlJointLimit>("FloppetAPI::ControlJointLimit")
      .Field("min", &ControlJointLimit::min)
      .Field("max", &ControlJointLimit::max);
  // body is looked up when the object is built, so the spline is the one thing a scene must give;
  // without it SetControlValue moves nothing.
  r.Register<ControlPositionSpline>("FloppetAPI::ControlPositionSpline").Field("spline", &ControlPositionSpline::spline);

  // --- gearbox ---
  r.Register<Gearbox>("FloppetAPI::Gearbox")
      .Base<Node>()
      .Field("gearChangeTime", &Gearbox::gearChangeTime)
      .Field("springSnap", &Gearbox::springSnap)
      .Field("springRelax", &Gearbox::springRelax)
      .Field("reverseAngle", &Gearbox::reverseAngle)
      .Field("neutralAngle", &Gearbox::neutralAngle)
      .Field("firstAngle", &Gearbox::firstAngle)
      .Field("secondAngle", &Gearbox::secondAngle)
      .Field("reverseValue", &Gearbox::reverseValue)
      .Field("firstValue", &Gearbox::firstValue)
      .Field("secondValue", &Gearbox::secondValue)
      .Field("steeringWheel", &Gearbox::steeringWheel)
      .Field("centeringSpring1st", &Gearbox::centeringSpring1st)
      .Field("centeringSpring2st", &Gearbox::centeringSpring2st)
      .Field("joint", &Gearbox::joint)
      .Field("gear", &Gearbox::gear)
      .Field("output", &Gearbox::output);
  // The sampleType labels carry no numbers, so they match its values by position and must be kept
  // in the enum's order.
  r.Register<GearboxAudio>("FloppetAPI::GearboxAudio")
      .Field("gearbox", &GearboxAudio::gearbox)
      .Field("lever", &GearboxAudio::lever)
      .Field("volume", &GearboxAudio::volume)
      .Field("gearVolume", &GearboxAudio::gearVolume)
      .Field("holdEngineOn", &GearboxAudio::holdEngineOn)
      .Field("engine", &GearboxAudio::engine)
      .Field("gearShift", &GearboxAudio::gearShift)
      .Field("gearReverse", &GearboxAudio::gearReverse)
      .Field("reverseBeep", &GearboxAudio::reverseBeep)
      .Field("sampleType", &GearboxAudio::sampleType, {"ReverseIdleFirstSecond", "FirstSecond"});
}

}  // namespace FloppetAPI
