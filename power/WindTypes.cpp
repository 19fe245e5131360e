/*
 * Fills the engine's type registry so that these classes can be found by a text name and their
 * settings reached by text name. Each Register call starts a chain that ties strings to member
 * pointers: Field to a data member, Property to a getter and setter pair, Method to a function
 * that can be called. The strings stand apart from the C++ names, so renaming a member in code
 * leaves its registered name alone, while changing a string cuts off data that uses the old one.
 * Nothing is created or simulated here; the shared registry is the only state touched.
 */
#include "power/WindTypes.h"

#include "audio/ServoSound.h"
#include "audio/Sound2.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "levelkit/SignalBase.h"
#include "power/ClothMesh.h"
#include "power/FloatingMesh.h"
#include "power/MagicKey.h"
#include "power/MagicLock.h"
#include "power/MagneticBody.h"
#include "power/MagneticCrane.h"
#include "power/MagneticPoint.h"
#include "power/Sail.h"
#include "power/WaterHose.h"
#include "power/WaterMotor.h"
#include "power/Wind2.h"
#include "power/WindEffector.h"

// Names come in two shapes. The six types that declare Node as their base carry the FloppetAPI::
// prefix inside the string; the others are registered bare and without a Base call. The using
// directive below shortens only the C++ names, so the prefix has to be written out in each string
// that needs it.
void RegisterWindTypes() {
  using namespace FloppetAPI;
  // Bound by reference so that the chains add to the one shared registry; a copy would collect the
  // entries and drop them on return.
  auto& r = engine::TypeRegistry::Instance();
  // The input is a Field, reached straight through its data member, while the tuning values go
  // through their setters, so code placed in a setter also runs when the value is set by name.
  r.Register<Wind2>("FloppetAPI::Wind2")
      .Base<Node>()
      .Field("input", &Wind2::input)
      .Property("wind", &Wind2::Wind, &Wind2::SetWind)
      .Property("cDrag", &Wind2::CDrag, &Wind2::SetCDrag)
      .Property("floppetFlyForce", &Wind2::FloppetFlyForce, &Wind2::SetFloppetFlyForce)
      .Property("ignoreParents", &Wind2::IgnoreParents, &Wind2::SetIgnoreParents)
      .Property("maxAcceleration", &Wind2::MaxAcceleration, &Wind2::SetMaxAcceleration)
      .Property("centeringSpring", &Wind2::CenteringSpring, &Wind2::SetCenteringSpring)
      .Property("centeringDamper", &Wind2::CenteringDamper, &Wind2::SetCenteringDamper)
      .Property("coreRadius", &Wind2::CoreRadius, &Wind2::SetCoreRadius)
      .Property("radialFalloff", &Wind2::RadialFalloff, &Wind2::SetRadialFalloff)
      .Property("dist", &Wind2::Dist, &Wind2::SetDist)
      .Property("distFalloff", &Wind2::DistFalloff, &Wind2::SetDistFalloff);
  // Shares wind, floppetFlyForce and ignoreParents with Wind2, but drag is coefDrag here and cDrag
  // there, and reach is maxDist here and dist there. Settings therefore don't carry over between
  // the two by changing the type name alone.
  r.Register<WindEffector>("FloppetAPI::WindEffector")
      .Base<Node>()
      .Field("input", &WindEffector::input)
      .Property("wind", &WindEffector::Wind, &WindEffector::SetWind)
      .Property("maxDist", &WindEffector::MaxDist, &WindEffector::SetMaxDist)
      .Property("distPower", &WindEffector::DistPower, &WindEffector::SetDistPower)
      .Property("respectArea", &WindEffector::RespectArea, &WindEffector::SetRespectArea)
      .Property("coefDrag", &WindEffector::CoefDrag, &WindEffector::SetCoefDrag)
      .Property("cDamp", &WindEffector::CDamp, &WindEffector::SetCDamp)
      .Property("floppetFlyForce", &WindEffector::FloppetFlyForce, &WindEffector::SetFloppetFlyForce)
      .Property("centerBend", &WindEffector::CenterBend, &WindEffector::SetCenterBend)
      .Property("applyAcceleration", &WindEffector::ApplyAcceleration, &WindEffector::SetApplyAcceleration)
      .Property("ignoreFan", &WindEffector::IgnoreFan, &WindEffector::SetIgnoreFan)
      .Property("ignoreParents", &WindEffector::IgnoreParents, &WindEffector::SetIgnoreParents);
  // Has no Field, so each registered value passes through a setter. The sound is named sailSound
  // here but sailAudio on ClothMesh.
  r.Register<Sail>("Sail")
      .Property("skin", &Sail::Skin, &Sail::SetSkin)
      .Property("area", &Sail::Area, &Sail::SetArea)
      .Property("wind", &Sail::Wind, &Sail::SetWind)
      .Property("boom", &Sail::Boom, &Sail::SetBoom)
      .Property("boat", &Sail::Boat, &Sail::SetBoat)
      .Property("forcePoint", &Sail::ForcePoint, &Sail::SetForcePoint)
      .Property("sailSound", &Sail::SailSound, &Sail::SetSailSound);
  // The names c1, c2 and c3 are registered but only c1fix and c2fix follow them, so a c3fix can't
  // be set by name.
  r.Register<ClothMesh>("ClothMesh")
      .Property("sailAudio", &ClothMesh::SailAudio, &ClothMesh::SetSailAudio)
      .Property("springForce", &ClothMesh::SpringForce, &ClothMesh::SetSpringForce)
      .Property("damperForce", &ClothMesh::DamperForce, &ClothMesh::SetDamperForce)
      .Property("bendSpringForce", &ClothMesh::BendSpringForce, &ClothMesh::SetBendSpringForce)
      .Property("bendDamperForce", &ClothMesh::BendDamperForce, &ClothMesh::SetBendDamperForce)
      .Property("c1", &ClothMesh::C1, &ClothMesh::SetC1)
      .Property("c2", &ClothMesh::C2, &ClothMesh::SetC2)
      .Property("c3", &ClothMesh::C3, &ClothMesh::SetC3)
      .Property("subdiv", &ClothMesh::Subdiv, &ClothMesh::SetSubdiv)
      .Property("c1fix", &ClothMesh::C1fix, &ClothMesh::SetC1fix)
      .Property("c2fix", &ClothMesh::C2fix, &ClothMesh::SetC2fix)
      .Property("wind", &ClothMesh::Wind, &ClothMesh::SetWind)
      .Property("pressureLinear", &ClothMesh::PressureLinear, &ClothMesh::SetPressureLinear)
      .Property("pressureSquare", &ClothMesh::PressureSquare, &ClothMesh::SetPressureSquare)
      .Property("falloffPower", &ClothMesh::FalloffPower, &ClothMesh::SetFalloffPower)
      .Property("refSpeed", &ClothMesh::RefSpeed, &ClothMesh::SetRefSpeed)
      .Property("transferToBoat", &ClothMesh::TransferToBoat, &ClothMesh::SetTransferToBoat)
      .Property("forwardDirection", &ClothMesh::ForwardDirection, &ClothMesh::SetForwardDirection)
      .Property("bendClose", &ClothMesh::BendClose, &ClothMesh::SetBendClose)
      .Property("bendBeam", &ClothMesh::BendBeam, &ClothMesh::SetBendBeam)
      .Property("bendRun", &ClothMesh::BendRun, &ClothMesh::SetBendRun);
  // A name with no members: the type can be looked up, but it offers nothing to set.
  r.Register<WaterJetParticle>("WaterJetParticle");
  // The input Field is named activate here, where the wind types, the motor and the magnet body
  // use input.
  r.Register<WaterHose>("FloppetAPI::WaterHose")
      .Base<Node>()
      .Field("activate", &WaterHose::activate)
      .Property("waterBodyGroup", &WaterHose::WaterBodyGroup, &WaterHose::SetWaterBodyGroup)
      .Property("emitDelay", &WaterHose::EmitDelay, &WaterHose::SetEmitDelay)
      .Property("particleLifespan", &WaterHose::ParticleLifespan, &WaterHose::SetParticleLifespan)
      .Property("forceVector", &WaterHose::ForceVector, &WaterHose::SetForceVector)
      .Property("emitOffset", &WaterHose::EmitOffset, &WaterHose::SetEmitOffset)
      .Property("line", &WaterHose::Line, &WaterHose::SetLine);
  // The getter for servoSound is GetServoSound, outside the usual pattern of the property name
  // capitalised; the string is unaffected. Note that floatingmesh and rigidbody are spelled
  // entirely in lower case, unlike the other compound names.
  r.Register<WaterMotor>("FloppetAPI::WaterMotor")
      .Base<Node>()
      .Field("input", &WaterMotor::input)
      .Property("triggerSignal", &WaterMotor::TriggerSignal, &WaterMotor::SetTriggerSignal)
      .Property("force", &WaterMotor::Force, &WaterMotor::SetForce)
      .Property("forceLinear", &WaterMotor::ForceLinear, &WaterMotor::SetForceLinear)
      .Property("forceSquare", &WaterMotor::ForceSquare, &WaterMotor::SetForceSquare)
      .Property("forcePoint", &WaterMotor::ForcePoint, &WaterMotor::SetForcePoint)
      .Property("servoSound", &WaterMotor::GetServoSound, &WaterMotor::SetServoSound)
      .Property("motorSound", &WaterMotor::MotorSound, &WaterMotor::SetMotorSound)
      .Property("pitchHigh", &WaterMotor::PitchHigh, &WaterMotor::SetPitchHigh)
      .Property("pitchLow", &WaterMotor::PitchLow, &WaterMotor::SetPitchLow)
      .Property("floatingmesh", &WaterMotor::Floatingmesh, &WaterMotor::SetFloatingmesh)
      .Property("rigidbody", &WaterMotor::Rigidbody, &WaterMotor::SetRigidbody);
  // Registers switches, the body to fix and a time, but no strength or reach.
  r.Register<MagneticBody>("FloppetAPI::MagneticBody")
      .Base<Node>()
      .Field("input", &MagneticBody::input)
      .Property("toggleViaSignal", &MagneticBody::ToggleViaSignal, &MagneticBody::SetToggleViaSignal)
      .Property("disableOnContact", &MagneticBody::DisableOnContact, &MagneticBody::SetDisableOnContact)
      .Property("fixInPlace", &MagneticBody::FixInPlace, &MagneticBody::SetFixInPlace)
      .Property("disableOnFix", &MagneticBody::DisableOnFix, &MagneticBody::SetDisableOnFix)
      .Property("bodyToFix", &MagneticBody::BodyToFix, &MagneticBody::SetBodyToFix)
      .Property("timeToFix", &MagneticBody::TimeToFix, &MagneticBody::SetTimeToFix)
      .Property("showDebug", &MagneticBody::ShowDebug, &MagneticBody::SetShowDebug);
  // Strength and reach are set here, point by point, so two points can hold different magnetism
  // and range values.
  r.Register<MagneticPoint>("MagneticPoint")
      .Property("magnetism", &MagneticPoint::Magnetism, &MagneticPoint::SetMagnetism)
      .Property("range", &MagneticPoint::Range, &MagneticPoint::SetRange)
      .Property("magneticPointOffset", &MagneticPoint::MagneticPointOffset, &MagneticPoint::SetMagneticPointOffset)
      .Property("angle", &MagneticPoint::Angle, &MagneticPoint::SetAngle);
  // The one type here with a Method, so PowerUp can be called by name. Writing the isPoweredUp
  // Field by name changes the flag without running PowerUp.
  r.Register<MagicKey>("MagicKey").Field("isPoweredUp", &MagicKey::isPoweredUp).Method("PowerUp", &MagicKey::PowerUp);
  // The getter is MagicKeyRef because MagicKey is already the name of the class; the string stays
  // magicKey.
  r.Register<MagicLock>("MagicLock")
      .Property("magicKey", &MagicLock::MagicKeyRef, &MagicLock::SetMagicKey)
      .Property("objectToDisable", &MagicLock::ObjectToDisable, &MagicLock::SetObjectToDisable)
      .Property("attractionForce", &MagicLock::AttractionForce, &MagicLock::SetAttractionForce)
      .Property("showDebug", &MagicLock::ShowDebug, &MagicLock::SetShowDebug);
  // Registered by name alone, with no settings.
  r.Register<MagneticCraneTarget>("MagneticCraneTarget");
  // Only activateMagnet is reachable by name; no tuning value is registered for the crane.
  r.Register<MagneticCrane>("FloppetAPI::MagneticCrane").Base<Node>().Field("activateMagnet", &MagneticCrane::activateMagnet);
}
