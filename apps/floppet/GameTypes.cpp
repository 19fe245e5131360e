#include "GameTypes.h"

#include "core/save/SaveSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderTypes.h"
#include "levelkit/LevelKitTypes.h"

void RegisterGameTypes() {
  engine::RegisterPhysicsTypes();
  engine::RegisterAudioTypes();
  engine::RegisterRenderTypes();
  FloppetAPI::RegisterLevelKitTypes();
  SaveSystem::RegisterType();
}
