#include "GameTypes.h"

#include "engine/physics/PhysicsRegistration.h"
#include "levelkit/LevelKitTypes.h"

void RegisterGameTypes() {
  engine::RegisterPhysicsTypes();
  FloppetAPI::RegisterLevelKitTypes();
}
