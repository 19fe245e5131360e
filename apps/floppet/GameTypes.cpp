#include "GameTypes.h"

#include "levelkit/LevelKitTypes.h"

void RegisterGameTypes() { FloppetAPI::RegisterLevelKitTypes(); }
