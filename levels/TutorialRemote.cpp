#include "levels/TutorialRemote.h"

#include "character/GrabManager.h"
#include "engine/scene/Object.h"
#include "multiplayer/NetBody.h"
#include "multiplayer/NetGame.h"

namespace FloppetAPI {

void TutorialRemote::ShowScreen() {
  if (screen) screen->Show();
}

void TutorialRemote::HideScreen() {
  if (screen) screen->Hide();
}

void TutorialRemote::OnGrab() {
  if (Multiplayer::NetGame::isClient) return;
  ShowScreen();
  for (const auto& other : sameTutorials)
    if (other && other.Get() != this && other->Body()) other->Body()->SetVisible(false);
}

void TutorialRemote::OnRelease() {
  if (!Multiplayer::NetGame::isClient) HideScreen();
  // On every machine: nobody keeps hold of the folding screen, and not at once again.
  if (screen) GrabManager::Release(&screen->GetObject(), 0.3f);
}

void TutorialRemote::ResetState(int /*checkpoint*/) { GetObject().SetActive(true); }

}  // namespace FloppetAPI
