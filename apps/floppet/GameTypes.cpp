#include "GameTypes.h"

#include "core/save/SaveSystem.h"
#include "engine/render/RenderTypes.h"
#include "levelkit/LevelKitTypes.h"

void RegisterGameTypes() {
  engine::RegisterRenderTypes();
  FloppetAPI::RegisterLevelKitTypes();
  SaveSystem::RegisterType();
}
