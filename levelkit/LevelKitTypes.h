#pragma once
// Registers every node type of the level kit with the scene files' field table. The game calls
// it once at start-up, before any scene loads; calling it again is harmless.
namespace FloppetAPI {

void RegisterLevelKitTypes();

}  // namespace FloppetAPI
