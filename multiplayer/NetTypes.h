#pragma once
// Scene registration of the replication components (their fields go through their setters).
namespace Multiplayer {

/// Registers the replication components (identities, scopes, bodies, activation, graph) with the engine's type registry.
void RegisterReplicationTypes();

}  // namespace Multiplayer
