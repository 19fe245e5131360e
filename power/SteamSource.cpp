/*
 * Recalculates the whole network whenever the node processes its pressure input.
 */
#include "power/SteamSource.h"

void SteamSource::Process() { SteamSystem::Recalculate(GetNode().Get()); }
