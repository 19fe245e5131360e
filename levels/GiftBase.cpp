#include "levels/GiftBase.h"

#include "character/GrabManager.h"
#include "multiplayer/NetGame.h"

void GiftBase::OnGrab() {
  // The host looks up who holds the gift; crediting the delivery to that player waits for the
  // service's user ids.
  if (!Multiplayer::NetGame::isServer) return;
  (void)GrabManager::GrabbedBy(&GetObject());
}
