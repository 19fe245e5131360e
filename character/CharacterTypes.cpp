#include "character/CharacterTypes.h"

#include "character/CollisionSensor.h"
#include "character/Floppet.h"
#include "character/FloppetMotion2.h"
#include "character/GrabManager.h"
#include "character/GroundManager.h"
#include "character/PlayerTypes.h"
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
  reg.Register<FloppetMotion2>("FloppetMotion2");
  RegisterPlayerTypes();
}
