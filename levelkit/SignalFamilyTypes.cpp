/*
 * Describes the signal family's components to the engine's type registry, so that scene files can
 * name a type and fill its members by string key. RegisterSignalFamilyTypes fetches the shared
 * registry and hands it to four group functions; an entry ties a type name to a C++ class,
 * declares its base if it has one, and binds keys to members. Lists and single members that hold
 * audio clips go through a getter and a setter instead, which turn clips into asset names and
 * back.
 */
#include "levelkit/SignalFamilyTypes.h"

#include <memory>
#include <string>
#include <vector>

#include "audio/ServoSound.h"
#include "audio/Sound2.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Reflection.h"
#include "levelkit/DoorServos.h"
#include "levelkit/LimitNodes.h"
#include "levelkit/PressurePlate.h"
#include "levelkit/ProportionalServos.h"
#include "levelkit/Pushing.h"
#include "levelkit/ScriptNodes.h"
#include "levelkit/SignalListeners.h"
#include "levelkit/SignalSensors.h"
#include "levelkit/TriggerVolume.h"
#include "levelkit/ZoneSensors.h"

namespace FloppetAPI {

namespace {

// Clips are stored by asset name, as the sound emitters' clip lists are.
std::string ClipName(const std::shared_ptr<engine::AudioClip>& c) { return c ? c->AssetName() : std::string(); }
// The counterpart of ClipName: an empty name gives a null clip without a call to Load, so an unset
// slot survives being written and read back. SignalSound relies on the null, because it tests
// onClip and offClip to choose what to play.
std::shared_ptr<engine::AudioClip> LoadClip(const std::string& name) {
  return name.empty() ? nullptr : engine::AudioClip::Load(name);
}
// An empty name stays an empty entry, so the list keeps its positions.
std::vector<std::string> ClipNames(const std::vector<std::shared_ptr<engine::AudioClip>>& clips) {
  // Worked through: the clips rain, null, wind give the names rain, empty, wind, and LoadClips
  // turns these back into three entries with null in the middle. Skipping the null would move wind
  // from index 2 to index 1.
  std::vector<std::string> out;
  for (const auto& c : clips) out.push_back(ClipName(c));
  return out;
}
// Builds a fresh list, one entry per name in the same order. The caller assigns the result over
// the old list, so applying the property twice leaves no duplicates.
std::vector<std::shared_ptr<engine::AudioClip>> LoadClips(const std::vector<std::string>& names) {
  std::vector<std::shared_ptr<engine::AudioClip>> out;
  for (const auto& n : names) out.push_back(LoadClip(n));
  return out;
}

// The string is what a scene refers to; the member pointer is only the binding. A C++ member can
// be renamed as long as its string stays, while changing the string cuts off scenes that use the
// old key. A pointer to another member of the same type would still compile, so pairs such as
// outputValueInside and outputValueOutside have to be matched by eye.
void RegisterZones(engine::TypeRegistry& r) {
  r.Register<TriggerVolume>("FloppetAPI::TriggerVolume")
      .Base<Node>()
      .Field("output", &TriggerVolume::output)
      .Field("colliderToCheckFor", &TriggerVolume::colliderToCheckFor)
      .Field("additionalColliders", &TriggerVolume::additionalColliders)
      .Field("outputValueInside", &TriggerVolume::outputValueInside)
      .Field("outputValueOutside", &TriggerVolume::outputValueOutside)
      .Field("activateOnEnter", &TriggerVolume::activateOnEnter)
      .Field("deactivateOnExit", &TriggerVolume::deactivateOnExit)
      .Field("runExitLogicAtStartup", &TriggerVolume::runExitLogicAtStartup)
      .Field("trackColliders", &TriggerVolume::trackColliders);
  r.Register<SignalTrigger>("FloppetAPI::SignalTrigger").Base<Node>().Field("output", &SignalTrigger::output);
  r.Register<CollisionScriptDetectPlayer1>("FloppetAPI::CollisionScriptDetectPlayer1")
      .Base<Node>()
      .Field("playerEntered", &CollisionScriptDetectPlayer1::playerEntered)
      .Field("startChecking", &CollisionScriptDetectPlayer1::startChecking)
      .Field("alwaysCheck", &CollisionScriptDetectPlayer1::alwaysCheck)
      .Field("showDebug", &CollisionScriptDetectPlayer1::showDebug);
  r.Register<ContactSignal>("FloppetAPI::ContactSignal")
      .Base<Node>()
      .Field("value", &ContactSignal::value)
      .Field("OneShotOn", &ContactSignal::OneShotOn)
      .Field("contactObjects", &ContactSignal::contactObjects);
  // The prefix in a type name follows the C++ namespace, not the base: this type carries
  // FloppetAPI:: yet declares no Node base.
  r.Register<EnableTimedTrigger>("FloppetAPI::EnableTimedTrigger")
      .Field("triggerToControl", &EnableTimedTrigger::triggerToControl)
      .Field("enableTime", &EnableTimedTrigger::enableTime);
  // With SignalBase as its base, this plate can be what a triggerSignal refers to. The members it
  // inherits, value among them, are not repeated here. PressurePlate below has the same four keys
  // but no base, so it cannot be registered by copying this entry whole.
  r.Register<PressurePlate2>("PressurePlate2")
      .Base<SignalBase>()
      .Field("sensor", &PressurePlate2::sensor)
      .Field("pressTreshold", &PressurePlate2::pressTreshold)
      .Field("releaseTreshold", &PressurePlate2::releaseTreshold)
      .Field("holdState", &PressurePlate2::holdState);
  r.Register<PressurePlate>("PressurePlate")
      .Field("sensor", &PressurePlate::sensor)
      .Field("pressTreshold", &PressurePlate::pressTreshold)
      .Field("releaseTreshold", &PressurePlate::releaseTreshold)
      .Field("holdState", &PressurePlate::holdState);
}

void RegisterLimitAndScriptNodes(engine::TypeRegistry& r) {
  r.Register<SignalHitRotLimit>("FloppetAPI::SignalHitRotLimit")
      .Base<Node>()
      .Field("checkSettings", &SignalHitRotLimit::checkSettings)
      .Field("limitReached", &SignalHitRotLimit::limitReached)
      .Field("beginChecking", &SignalHitRotLimit::beginChecking)
      .Field("rotationTarget", &SignalHitRotLimit::rotationTarget)
      .Field("degreeOfAccuracy", &SignalHitRotLimit::degreeOfAccuracy)
      .Field("xRotation", &SignalHitRotLimit::xRotation)
      .Field("yRotation", &SignalHitRotLimit::yRotation)
      .Field("zRotation", &SignalHitRotLimit::zRotation)
      .Field("alwaysCheck", &SignalHitRotLimit::alwaysCheck)
      .Field("onceOnly", &SignalHitRotLimit::onceOnly)
      .Field("repeatedCheck", &SignalHitRotLimit::repeatedCheck)
      .Field("showDebug", &SignalHitRotLimit::showDebug);
  // startChecking and beginChecking are two distinct members with similar names, so each key must
  // stay with its own. The key set also differs from that of SignalHitRotLimit: alwaysCheck and
  // repeatedCheck are found there and not here, startChecking here and not there.
  r.Register<SignalHitTransLimit>("FloppetAPI::SignalHitTransLimit")
      .Base<Node>()
      .Field("startChecking", &SignalHitTransLimit::startChecking)
      .Field("limitReached", &SignalHitTransLimit::limitReached)
      .Field("beginChecking", &SignalHitTransLimit::beginChecking)
      .Field("translationAmount", &SignalHitTransLimit::translationAmount)
      .Field("xPosition", &SignalHitTransLimit::xPosition)
      .Field("yPosition", &SignalHitTransLimit::yPosition)
      .Field("zPosition", &SignalHitTransLimit::zPosition)
      .Field("checkSettings", &SignalHitTransLimit::checkSettings)
      .Field("targetPosition", &SignalHitTransLimit::targetPosition)
      .Field("onceOnly", &SignalHitTransLimit::onceOnly)
      .Field("showDebug", &SignalHitTransLimit::showDebug);
  r.Register<SignalCheckpoint>("FloppetAPI::SignalCheckpoint")
      .Base<Node>()
      .Field("lastCheckpoint", &SignalCheckpoint::lastCheckpoint);
  r.Register<SignalCheat>("FloppetAPI::SignalCheat")
      .Base<Node>()
      .Field("cheatName", &SignalCheat::cheatName)
      .Field("input", &SignalCheat::input)
      .Field("output", &SignalCheat::output)
      .Field("cheatValue", &SignalCheat::cheatValue)
      .Field("enableCheat", &SignalCheat::enableCheat);

  r.Register<SignalScriptNode1>("FloppetAPI::SignalScriptNode1")
      .Base<Node>()
      .Field("sendSignal", &SignalScriptNode1::sendSignal)
      .Field("nameTag", &SignalScriptNode1::nameTag)
      .Field("delayTimer", &SignalScriptNode1::delayTimer)
      .Field("useDelayTime", &SignalScriptNode1::useDelayTime)
      .Field("showDebug", &SignalScriptNode1::showDebug);
  // audioClips is not bound as a plain field, since the member holds shared pointers to clips
  // while the scene stores names. Reading produces the list of names; writing calls Load for each
  // non-empty name and replaces the whole member. Null entries keep their index in both
  // directions.
  r.Register<SignalScriptPlayaRandomSound1>("FloppetAPI::SignalScriptPlayaRandomSound1")
      .Base<Node>()
      .Property<std::vector<std::string>>(
          "audioClips", [](const SignalScriptPlayaRandomSound1& n) { return ClipNames(n.audioClips); },
          [](SignalScriptPlayaRandomSound1& n, const std::vector<std::string>& names) { n.audioClips = LoadClips(names); })
      .Field("beginPlaying", &SignalScriptPlayaRandomSound1::beginPlaying)
      .Field("setVolume", &SignalScriptPlayaRandomSound1::setVolume)
      .Field("localVolume", &SignalScriptPlayaRandomSound1::localVolume)
      .Field("soundPlaying", &SignalScriptPlayaRandomSound1::soundPlaying)
      .Field("isPlaying", &SignalScriptPlayaRandomSound1::isPlaying)
      .Field("clipArrayEntry", &SignalScriptPlayaRandomSound1::clipArrayEntry)
      .Field("arrayEnd", &SignalScriptPlayaRandomSound1::arrayEnd)
      .Field("currentClip", &SignalScriptPlayaRandomSound1::currentClip)
      .Field("m_AudioSource", &SignalScriptPlayaRandomSound1::m_AudioSource)
      .Field("currentAudioClipDuration", &SignalScriptPlayaRandomSound1::currentAudioClipDuration)
      .Field("alwaysPlay", &SignalScriptPlayaRandomSound1::alwaysPlay)
      .Field("showDebug", &SignalScriptPlayaRandomSound1::showDebug)
      .Field("beginChecking", &SignalScriptPlayaRandomSound1::beginChecking);
  r.Register<SignalScriptSetAngularVelocity1>("FloppetAPI::SignalScriptSetAngularVelocity1")
      .Base<Node>()
      .Field("input", &SignalScriptSetAngularVelocity1::input)
      .Field("maxForce", &SignalScriptSetAngularVelocity1::maxForce)
      .Field("joint", &SignalScriptSetAngularVelocity1::joint)
      .Field("body", &SignalScriptSetAngularVelocity1::body)
      .Field("targetVelocityMultipier", &SignalScriptSetAngularVelocity1::targetVelocityMultipier)
      .Field("inverse", &SignalScriptSetAngularVelocity1::inverse)
      .Field("showDebug", &SignalScriptSetAngularVelocity1::showDebug);
  r.Register<SignalTeleport>("FloppetAPI::SignalTeleport")
      .Base<Node>()
      .Field("triggerTeleport", &SignalTeleport::triggerTeleport)
      .Field("objectToTeleport", &SignalTeleport::objectToTeleport)
      .Field("targetTransform", &SignalTeleport::targetTransform);
  r.Register<SignalToForce>("FloppetAPI::SignalToForce")
      .Base<Node>()
      .Field("input", &SignalToForce::input)
      .Field("oneShot", &SignalToForce::oneShot)
      .Field("body", &SignalToForce::body)
      .Field("forcePosition", &SignalToForce::forcePosition)
      .Field("forceToApply", &SignalToForce::forceToApply);
  r.Register<ExitLatch>("FloppetAPI::ExitLatch")
      .Base<Node>()
      .Field("input", &ExitLatch::input)
      .Field("left", &ExitLatch::left)
      .Field("right", &ExitLatch::right)
      .Field("portcullis", &ExitLatch::portcullis)
      .Field("doorReleaseSample", &ExitLatch::doorReleaseSample)
      .Field("doorReleaseSound", &ExitLatch::doorReleaseSound);
}

void RegisterSensorsAndListeners(engine::TypeRegistry& r) {
  r.Register<SignalBroadcastAngle>("SignalBroadcastAngle")
      .Base<SignalBase>()
      .Field("fromAngle", &SignalBroadcastAngle::fromAngle)
      .Field("fromDeadAngle", &SignalBroadcastAngle::fromDeadAngle)
      .Field("toDeadAngle", &SignalBroadcastAngle::toDeadAngle)
      .Field("toAngle", &SignalBroadcastAngle::toAngle)
      .Field("joint", &SignalBroadcastAngle::joint)
      .Field("snapZero", &SignalBroadcastAngle::snapZero)
      .Field("snapPositive", &SignalBroadcastAngle::snapPositive)
      .Field("snapNegative", &SignalBroadcastAngle::snapNegative)
      .Field("holdZeroSpringWhenNoSnap", &SignalBroadcastAngle::holdZeroSpringWhenNoSnap)
      .Field("jointHolder", &SignalBroadcastAngle::jointHolder);
  r.Register<SignalOnDisplace>("SignalOnDisplace")
      .Base<SignalBase>()
      .Field("breakDiscplacement", &SignalOnDisplace::breakDiscplacement);
  r.Register<SignalBroadcastAngularVelocity>("FloppetAPI::SignalBroadcastAngularVelocity")
      .Base<Node>()
      .Field("output", &SignalBroadcastAngularVelocity::output)
      .Field("fromVelocity", &SignalBroadcastAngularVelocity::fromVelocity)
      .Field("fromDeadVelocity", &SignalBroadcastAngularVelocity::fromDeadVelocity)
      .Field("toDeadVelocity", &SignalBroadcastAngularVelocity::toDeadVelocity)
      .Field("toVelocity", &SignalBroadcastAngularVelocity::toVelocity)
      .Field("axis", &SignalBroadcastAngularVelocity::axis)
      .Field("showDebug", &SignalBroadcastAngularVelocity::showDebug)
      .Field("body", &SignalBroadcastAngularVelocity::body);
  r.Register<Bellows>("FloppetAPI::Bellows")
      .Base<Node>()
      .Field("output", &Bellows::output)
      .Field("velocityOutputScale", &Bellows::velocityOutputScale)
      .Field("topBellow", &Bellows::topBellow);

  // The base of the five listener types below, which is why triggerSignal is registered here and
  // not again on each of them. SignalListener::OnActivated reads the reference, so a triggerSignal
  // changed later does not move the subscription until the next activation.
  r.Register<SignalListener>("SignalListener").Field("triggerSignal", &SignalListener::triggerSignal);
  // Sounds are bound as references, clips by name, and a scene may fill both. A set onSound hides
  // onClip when the signal turns on; with no offSound, the off side falls back to onSound before
  // it considers offClip. isOn and lastSoundTime have no key, because the component updates them
  // as it runs.
  r.Register<SignalSound>("SignalSound")
      .Base<SignalListener>()
      .Field("onSound", &SignalSound::onSound)
      .Field("offSound", &SignalSound::offSound)
      .Property<std::string>(
          "onClip", [](const SignalSound& s) { return ClipName(s.onClip); },
          [](SignalSound& s, const std::string& n) { s.onClip = LoadClip(n); })
      .Property<std::string>(
          "offClip", [](const SignalSound& s) { return ClipName(s.offClip); },
          [](SignalSound& s, const std::string& n) { s.offClip = LoadClip(n); })
      .Field("onVolume", &SignalSound::onVolume)
      .Field("offVolume", &SignalSound::offVolume)
      .Field("minDelay", &SignalSound::minDelay)
      .Field("playOnOff", &SignalSound::playOnOff);
  // sound and servoSound are alternatives: Apply takes sound when it is set and turns to
  // servoSound only otherwise. treshold is compared with the signed value, and playOnReverse adds
  // the mirrored range: 0.1 means above 0.1 or, with playOnReverse, also below -0.1.
  r.Register<SignalServoSound>("SignalServoSound")
      .Base<SignalListener>()
      .Field("servoSound", &SignalServoSound::servoSound)
      .Field("sound", &SignalServoSound::sound)
      .Field("playOnReverse", &SignalServoSound::playOnReverse)
      .Field("pitchLow", &SignalServoSound::pitchLow)
      .Field("pitchHigh", &SignalServoSound::pitchHigh)
      .Field("treshold", &SignalServoSound::treshold);
  // These are the ends of two interpolations: value 0 gives the min pair and value 1 the max pair,
  // so a minVolume above maxVolume makes the sound fade as the signal rises. The Sound2 or
  // AudioSource being driven has no key, since activation looks it up on the component's own
  // object.
  r.Register<SignalSetVolume>("SignalSetVolume")
      .Base<SignalListener>()
      .Field("minVolume", &SignalSetVolume::minVolume)
      .Field("maxVolume", &SignalSetVolume::maxVolume)
      .Field("minPitch", &SignalSetVolume::minPitch)
      .Field("maxPitch", &SignalSetVolume::maxPitch);
  // The leading :: picks the class in the global namespace, where the value signals and their
  // listeners live. Without it, a class of the same name inside FloppetAPI would be found first if
  // there is one. The registered name has no prefix to match.
  r.Register<::SignalSetActive>("SignalSetActive")
      .Base<SignalListener>()
      .Field("target", &::SignalSetActive::target)
      .Field("invert", &::SignalSetActive::invert);
  r.Register<SignalAnimate>("SignalAnimate")
      .Base<SignalListener>()
      .Field("animationName", &SignalAnimate::animationName);
}

// The servos without a base list triggerSignal themselves. They are not registered under
// SignalListener, so a key added to that entry does not reach them.
void RegisterServos(engine::TypeRegistry& r) {
  r.Register<DoorServo>("DoorServo")
      .Field("triggerSignal", &DoorServo::triggerSignal)
      .Field("servoSound1", &DoorServo::servoSound1)
      .Field("servoSound2", &DoorServo::servoSound2)
      .Field("leftDoor", &DoorServo::leftDoor)
      .Field("rightDoor", &DoorServo::rightDoor)
      .Field("minWidth", &DoorServo::minWidth)
      .Field("maxWidth", &DoorServo::maxWidth)
      .Field("maxTensionWidth", &DoorServo::maxTensionWidth)
      .Field("maxVelocity", &DoorServo::maxVelocity);
  r.Register<ElevatorServo>("ElevatorServo")
      .Field("servoSound", &ElevatorServo::servoSound)
      .Field("triggerSignal", &ElevatorServo::triggerSignal)
      .Field("maxVelocity", &ElevatorServo::maxVelocity)
      .Field("offPos", &ElevatorServo::offPos)
      .Field("onPos", &ElevatorServo::onPos);

  // These eighteen keys also serve the three servos that follow, which name this type as their
  // base: ProportionalAngularServo ends up with nineteen, ProportionalLinearServo with twenty-one
  // and ProportionalSpringServo with the same eighteen. A key removed or renamed here therefore
  // changes all four types.
  r.Register<ProportionalServoMotor>("ProportionalServoMotor")
      .Field("triggerSignal", &ProportionalServoMotor::triggerSignal)
      .Field("deadzoneFrom", &ProportionalServoMotor::deadzoneFrom)
      .Field("deadzoneTo", &ProportionalServoMotor::deadzoneTo)
      .Field("resetSignalDelay", &ProportionalServoMotor::resetSignalDelay)
      .Field("resetSignalOnStop", &ProportionalServoMotor::resetSignalOnStop)
      .Field("stopSoundOnStop", &ProportionalServoMotor::stopSoundOnStop)
      .Field("powerSignal", &ProportionalServoMotor::powerSignal)
      .Field("neededVoltage", &ProportionalServoMotor::neededVoltage)
      .Field("minValue", &ProportionalServoMotor::minValue)
      .Field("maxValue", &ProportionalServoMotor::maxValue)
      .Field("maxVelocity", &ProportionalServoMotor::maxVelocity)
      .Field("timeToAccelerate", &ProportionalServoMotor::timeToAccelerate)
      .Field("sound", &ProportionalServoMotor::sound)
      .Field("servoSound", &ProportionalServoMotor::servoSound)
      .Field("pitchPositive", &ProportionalServoMotor::pitchPositive)
      .Field("pitchNegative", &ProportionalServoMotor::pitchNegative)
      .Field("pitchLimit", &ProportionalServoMotor::pitchLimit)
      .Field("targetValue", &ProportionalServoMotor::targetValue);
  r.Register<ProportionalAngularServo>("ProportionalAngularServo")
      .Base<ProportionalServoMotor>()
      .Field("axis", &ProportionalAngularServo::axis);
  r.Register<ProportionalLinearServo>("ProportionalLinearServo")
      .Base<ProportionalServoMotor>()
      .Field("direction", &ProportionalLinearServo::direction)
      .Field("maxOffset", &ProportionalLinearServo::maxOffset)
      .Field("maxForce", &ProportionalLinearServo::maxForce);
  // Adds no keys, yet needs its own entry, because a scene finds the class by this type name.
  r.Register<ProportionalSpringServo>("ProportionalSpringServo").Base<ProportionalServoMotor>();

  r.Register<Pushing>("Pushing")
      .Field("multiplier", &Pushing::multiplier)
      .Field("direction", &Pushing::direction)
      .Field("tresholdLow", &Pushing::tresholdLow)
      .Field("maxForce", &Pushing::maxForce);
}

}  // namespace

// Where a base is itself registered by these groups, it sits in the same group as its derived
// types and ahead of them, so the four calls do not depend on one another's order. A new type
// needs an entry in one of the groups, or a further function called here, since the group
// functions have internal linkage.
void RegisterSignalFamilyTypes() {
  auto& r = engine::TypeRegistry::Instance();
  RegisterZones(r);
  RegisterLimitAndScriptNodes(r);
  RegisterSensorsAndListeners(r);
  RegisterServos(r);
}

}  // namespace FloppetAPI
