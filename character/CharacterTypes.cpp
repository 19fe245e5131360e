#include "character/CharacterTypes.h"

#include "character/CollisionSensor.h"
#include "character/Floppet.h"
#include "character/FloppetControls.h"
#include "character/FloppetMotion2.h"
#include "character/GrabManager.h"
#include "character/GrabParticles.h"
#include "character/GroundManager.h"
#include "character/GroundVehicle.h"
#include "character/HipBall.h"
#include "character/Ragdoll.h"
#include "character/ReleaseGrabTrigger.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Reflection.h"

void RegisterCharacterTypes() {
  auto& reg = engine::TypeRegistry::Instance();
  reg.Register<Floppet>("Floppet").Field("maxUnconsciousTime", &Floppet::maxUnconsciousTime);
  reg.Register<Ragdoll>("Ragdoll");
  reg.Register<CollisionSensor>("CollisionSensor")
      .Field("knockdown", &CollisionSensor::knockdown)
      .Field("groundCheck", &CollisionSensor::groundCheck)
      .Field("handToHandClimb", &CollisionSensor::handToHandClimb);
  reg.Register<GroundManager>("GroundManager");
  reg.Register<GroundVehicle>("GroundVehicle");
  reg.Register<GrabManager>("GrabManager");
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
  reg.Register<FloppetMotion2>("FloppetMotion2");
  reg.Register<FloppetControls>("FloppetControls");
}
