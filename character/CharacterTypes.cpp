#include "character/CharacterTypes.h"

#include "character/Carryable.h"
#include "character/CollisionSensor.h"
#include "character/Floppet.h"
#include "character/FloppetControls.h"
#include "character/FloppetMotion2.h"
#include "character/GrabManager.h"
#include "character/GroundManager.h"
#include "character/Ragdoll.h"
#include "engine/scene/Reflection.h"

void RegisterCharacterTypes() {
  auto& reg = engine::TypeRegistry::Instance();
  reg.Register<Floppet>("Floppet").Field("maxUnconsciousTime", &Floppet::maxUnconsciousTime);
  reg.Register<Ragdoll>("Ragdoll");
  reg.Register<CollisionSensor>("CollisionSensor")
      .Field("knockdown", &CollisionSensor::knockdown)
      .Field("groundCheck", &CollisionSensor::groundCheck);
  reg.Register<GroundManager>("GroundManager");
  reg.Register<GrabManager>("GrabManager");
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
  reg.Register<FloppetControls>("FloppetControls");
}
