#include "GameTypes.h"

#include "core/save/SaveSystem.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderTypes.h"
#include "levelkit/LevelKitTypes.h"

void RegisterGameTypes() {
  engine::RegisterPhysicsTypes();
  engine::RegisterRenderTypes();
  FloppetAPI::RegisterLevelKitTypes();
  SaveSystem::RegisterType();
}
