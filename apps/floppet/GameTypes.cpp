#include "GameTypes.h"

#include "engine/render/RenderTypes.h"
#include "levelkit/LevelKitTypes.h"

void RegisterGameTypes() {
  engine::RegisterRenderTypes();
  FloppetAPI::RegisterLevelKitTypes();
}
