#pragma once
// Scene registration of the replication components (their fields go through their setters).
namespace Multiplayer {

/// Registers NetIdentity, NetScope and NetGraph with the engine's type registry.
void RegisterReplicationTypes();

}  // namespace Multiplayer
