#include "levels/NarrativeBlock.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "levels/TutorialScreen.h"
#include "menus/SubtitleManager.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetReplaySeam.h"

namespace FloppetAPI {

std::function<double()> NarrativeBlock::clock = [] { return engine::Time::TimeSinceStart(); };

bool NarrativeBlock::Play() {
  // A tutorial video owns the subtitle line: narration waits until it lets go.
  if (wasPlayed || TutorialScreen::lockedVOAndSubtitles) return false;
  wasPlayed = true;
  SubtitleManager::SetSubtitle(subtitle, showTime);
  SubtitleManager::PlayNarrative(voiceover);
  return true;
}

void NarrativeBlock::OnNarrativePlay(Multiplayer::NetStream& /*stream*/) { Play(); }

void NarrativeBlock::PlayerEntered() {
  if (wasPlayed) return;
  enterTime = clock();
  inside = true;
}

void NarrativeBlock::PlayerLeft() {
  if (!wasPlayed) inside = false;
}

void NarrativeBlock::Tick() {
  if (Multiplayer::NetReplaySeam::isPlaying || Multiplayer::NetGame::isClient) return;
  if (wasPlayed || !inside || !(clock() > enterTime + triggerDelay)) return;
  // The clients hear of it only once it really played here: a refusal under the video lock is
  // retried next frame without flooding the peers with events.
  if (Play() && identity) {
    identity->BeginEvent(evtCollision);
    identity->EndEvent();
  }
}

void NarrativeBlock::OnFirstFrame() {
  identity.Reset(GetObject().GetComponent<Multiplayer::NetIdentity>());
  if (identity) evtCollision = identity->RegisterEvent([this](Multiplayer::NetStream& s) { OnNarrativePlay(s); });
}

void NarrativeBlock::OnZoneEnter(engine::Collider& other) {
  if (other.GetObject().CompareTag("Player")) PlayerEntered();
}

void NarrativeBlock::OnZoneExit(engine::Collider& other) {
  if (other.GetObject().CompareTag("Player")) PlayerLeft();
}

void NarrativeForceTrigger::OnZoneEnter(engine::Collider& other) {
  if (other.GetObject().CompareTag("Player") && narrative) narrative->Play();
}

}  // namespace FloppetAPI
