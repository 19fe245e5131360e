/*
 * Decides when a level's track is asked for and passes the request to the music manager. Trigger
 * checks game state and waiting time, PlayMusic applies the shuffle rule and records the current
 * trigger, and FrameTick repeats the request later. A player's entry reaches Trigger directly on
 * the host and through a network event on the clients.
 */
#include "audio/Music.h"

#include "audio/MusicManager.h"
#include "core/AppSate.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Time.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetReplaySeam.h"

namespace FloppetAPI {

namespace {

float Now() { return static_cast<float>(engine::Time::TimeSinceStart()); }

bool Shuffling() {
  const MusicManager* m = MusicManager::instance.Get();
  return m && m->shuffle;
}

}  // namespace

bool Music::InPlayState() {
  const AppSate s = AppStatus::State();
  return s == AppSate::PlayLevel || s == AppSate::ServerPlayLevel || s == AppSate::ClientPlayLevel;
}

void Music::Trigger() {
  if (!InPlayState()) return;
  const float now = Now();
  // With restartInMinutes at 10, a second call within 600 seconds is ignored. The time is stamped
  // even if PlayMusic then declines because of shuffle.
  if (now - lastPlayTime <= restartInMinutes * 60) return;
  lastPlayTime = now;
  PlayMusic();
}

void Music::PlayMusic() {
  const bool shuffling = Shuffling();
  if (shuffling && (!overrideShuffle || currentMusic.Get() == this)) return;
  currentMusic.Reset(this);
  if (MusicManager* m = MusicManager::instance.Get()) m->PlayTriggeredMusic(song);
}

void Music::FrameTick() {
  if (!InPlayState() || Shuffling() || currentMusic.Get() != this) return;
  if (Now() - lastPlayTime > restartInMinutes * 60) {
    lastPlayTime = Now();
    PlayMusic();
  }
}

void MusicPlayer::OnFirstFrame() {
  Multiplayer::NetIdentity* id = GetObject().GetComponent<Multiplayer::NetIdentity>();
  if (!id) return;
  identity.Reset(id);
  // The handler holds a reference that empties with the component, so an event arriving after its
  // destruction does nothing.
  engine::Ref<MusicPlayer> self(this);
  evtCollision = id->RegisterEvent([self](Multiplayer::NetStream&) {
    if (MusicPlayer* me = self.Get()) me->OnTriggerMusic();
  });
}

void MusicPlayer::OnZoneEnter(engine::Collider& other) {
  if (!other.GetObject().CompareTag("Player")) return;
  // The host decides; a client hears it through the host's event.
  if (Multiplayer::NetReplaySeam::isPlaying || Multiplayer::NetGame::isClient) return;
  Target().Trigger();
  if (Multiplayer::NetIdentity* id = identity.Get()) {
    id->BeginEvent(evtCollision);
    id->EndEvent();
  }
}

void MusicPlayer::OnTriggerMusic() { Target().Trigger(); }

}  // namespace FloppetAPI
