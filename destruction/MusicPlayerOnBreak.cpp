/*
 * Polls the watched wall each frame; the first frame that finds it shattered on the host triggers
 * the track, raises the event and disables the component.
 */
#include "destruction/MusicPlayerOnBreak.h"

#include "destruction/VoronoiShatter.h"
#include "engine/scene/Object.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetReplaySeam.h"

namespace FloppetAPI {

void MusicPlayerOnBreak::OnFirstFrame() {
  Multiplayer::NetIdentity* id = GetObject().GetComponent<Multiplayer::NetIdentity>();
  if (!id) return;
  identity.Reset(id);
  // The handler holds a Ref and tests it on arrival, so an event that finds no component left does
  // nothing.
  engine::Ref<MusicPlayerOnBreak> self(this);
  evtCollision = id->RegisterEvent([self](Multiplayer::NetStream&) {
    if (MusicPlayerOnBreak* me = self.Get()) me->OnTriggerMusic();
  });
}

void MusicPlayerOnBreak::FrameTick() {
  // The host decides; a client hears it through the host's event, and a replay replays it.
  const VoronoiShatter* w = wall.Get();
  if (!Multiplayer::NetReplaySeam::isPlaying && !Multiplayer::NetGame::isClient && w && w->shattered) {
    Target().Trigger();
    if (Multiplayer::NetIdentity* id = identity.Get()) {
      id->BeginEvent(evtCollision);
      id->EndEvent();
    }
    // Without this the next frame would find the wall still shattered, then trigger and send
    // again.
    SetEnabled(false);
  }
  Music::FrameTick();
}

void MusicPlayerOnBreak::OnTriggerMusic() { Target().Trigger(); }

}  // namespace FloppetAPI
