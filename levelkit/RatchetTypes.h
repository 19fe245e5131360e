#pragma once
// Registers the ratchet joint and the breathing spring for scene files; RegisterLevelKitTypes
// calls it.
namespace FloppetAPI {

void RegisterRatchetTypes();

}  // namespace FloppetAPI
