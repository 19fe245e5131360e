#include "GameTypes.h"

#include "core/save/SaveSystem.h"
#include "levelkit/LevelKitTypes.h"

void RegisterGameTypes() {
  FloppetAPI::RegisterLevelKitTypes();
  SaveSystem::RegisterType();
}
