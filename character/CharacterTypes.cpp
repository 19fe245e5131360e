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
#include "character/Ragdoll.h"
#include "character/StandingRagdoll.h"
#include "character/ReleaseGrabTrigger.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Reflection.h"

void RegisterCharacterTypes() {
  auto& reg = engine::TypeRegistry::Instance();
  reg.Register<Floppet>("Floppet").Field("maxUnconsciousTime", &Floppet::maxUnconsciousTime);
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
  reg.Register<Ball>("Ball").Property<int>(
      "collisionLayers", [](const Ball& b) { return static_cast<int>(b.collisionLayers); },
      [](Ball& b, const int& v) { b.collisionLayers = static_cast<uint32_t>(v); });
  reg.Register<FloppetAPI::ReleaseGrabTrigger>("FloppetAPI::ReleaseGrabTrigger");
  reg.Register<FloppetMotion2>("FloppetMotion2")
      .Property("grabLayers", &FloppetMotion2::GrabLayers, &FloppetMotion2::SetGrabLayers);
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
  reg.Register<TargetHelper>("TargetHelper");
  RegisterPlayerTypes();
  // After the water sensor it derives from.
  reg.Register<FloppetHead>("FloppetHead")
      .Base<WaterSensor>()
      .Field("drownTime", &FloppetHead::drownTime)
      .Field("drownDepth", &FloppetHead::drownDepth)
      .Field("sounds", &FloppetHead::sounds)
      .Field("floppetAudio", &FloppetHead::floppetAudio);
}
