/*
 * Forwards the physics, frame and after-frame ticks of the two components to the matching Pre and
 * Post steps of NetGame::instance, which is read anew on each tick; while it is null, a tick does
 * nothing.
 */
#include "multiplayer/NetGameHooks.h"

#include "multiplayer/NetGame.h"

namespace Multiplayer {

void NetGamePre::PhysicsTick() {
  if (NetGame::instance) NetGame::instance->PreFixedUpdate();
}
void NetGamePre::FrameTick() {
  if (NetGame::instance) NetGame::instance->PreUpdate();
}
void NetGamePre::AfterFrameTick() {
  if (NetGame::instance) NetGame::instance->PreLateUpdate();
}
void NetGamePost::PhysicsTick() {
  if (NetGame::instance) NetGame::instance->PostFixedUpdate();
}
void NetGamePost::FrameTick() {
  if (NetGame::instance) NetGame::instance->PostUpdate();
}
void NetGamePost::AfterFrameTick() {
  if (NetGame::instance) NetGame::instance->PostLateUpdate();
}

}  // namespace Multiplayer
