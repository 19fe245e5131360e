/*
 * Keeps a scope's collecting in step with its blocks: Check picks the state from what is shown,
 * and Collecting carries out a pending pause once a block has written its state.
 */
#include "levels/CreditsBlockBucket.h"

#include "levels/CreditsBlock.h"
#include "multiplayer/NetScope.h"

namespace FloppetAPI {

bool CreditsBlockBucket::IsNeeded() const {
  for (const auto& b : blocks)
    if (b && b->isSpawned) return true;
  return false;
}

void CreditsBlockBucket::Collecting() {
  if (scopeState == State::Init) {
    scopeState = State::Active;
  } else if (scopeState == State::Pausing) {
    if (scope) scope->SetSuspendCollect(true);
    scopeState = State::Paused;
  }
}

void CreditsBlockBucket::Check() {
  switch (scopeState) {
    case State::Active:
    case State::Pausing: scopeState = IsNeeded() ? State::Active : State::Pausing; break;
    case State::Paused:
      if (IsNeeded()) {
        scopeState = State::Active;
        if (scope) scope->SetSuspendCollect(false);
      }
      break;
    // Only Collecting leaves Init, so a scope whose blocks start hidden is still collected once.
    case State::Init: break;
  }
}

}  // namespace FloppetAPI
