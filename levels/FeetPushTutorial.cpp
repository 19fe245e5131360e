/*
 * Judges the tutorial by the platform's movement and by who stands on it. Activation records the
 * start position, and success measures the straight distance from there, so a platform pushed out
 * and back counts as unmoved. Without a platform both checks answer false.
 */
#include "levels/FeetPushTutorial.h"

#include "character/Floppet.h"
#include "character/GroundManager.h"

namespace FloppetAPI {

void FeetPushTutorial::OnActivated() {
  TutorialBlock::OnActivated();
  if (platform) platformStartPos = platform->Position();
}
bool FeetPushTutorial::IsPlayerActivityMakingSense() {
  if (!platform || platform->Velocity().Magnitude() <= 0.5f) return false;
  for (const auto& f : Floppet::all) {
    if (f && f->hasGrabbed && f->groundManager && f->groundManager->IsStanding(&platform->GetObject())) return true;
  }
  return false;
}
bool FeetPushTutorial::CheckInstantSuccess(bool /*inside*/) {
  return platform && GroundManager::IsStandingAny(&platform->GetObject()) &&
         (platform->Position() - platformStartPos).Magnitude() > platformDistanceSuccess;
}

}  // namespace FloppetAPI
