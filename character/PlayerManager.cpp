/*
 * Keeps local players on the current shared controller set and holds their number to one. A
 * changed binding setting first replaces the shared set and then runs ApplyControls, because
 * SetAny has to find the new set in place.
 */
#include "character/PlayerManager.h"

#include "character/Floppet.h"
#include "character/FloppetControls.h"
#include "character/FloppetState.h"
#include "character/LocalPlayer.h"
#include "character/PlayerActions.h"
#include "core/save/Options.h"

PlayerManager* PlayerManager::instance = nullptr;

void PlayerManager::OnActivated() {
  instance = this;
  Options::Targets().applyControllerBindings = [](const ControllerBindingSettings& s) {
    PlayerActions::SetShared(PlayerActions::CreateWithControllerBindings(
        s.layout, s.invert, s.invertH, s.hSensitivity, s.vSensitivity, s.jumpToReleaseArms, s.tapScreenToReleaseArms));
    ApplyControls();
  };
}

void PlayerManager::OnDestroyed() {
  // If another manager has activated since, the instance and the settings callback belong to it
  // and must survive this one's destruction.
  if (instance != this) return;
  instance = nullptr;
  Options::Targets().applyControllerBindings = nullptr;
}

void PlayerManager::ApplyControls() {
  for (const auto& p : LocalPlayer::all)
    if (p && p->controls) p->controls->SetAny();
}

void PlayerManager::SetSingle() {
  for (const auto& f : Floppet::all)
    if (f) {
      f->state = FloppetState::Idle;
      return;
    }
}

void PlayerManager::OnLocalPlayerAdded(LocalPlayer& player) {
  ApplyControls();
  if (LocalPlayer::all.size() > 1) LocalPlayer::Remove(player);
}

void PlayerManager::OnLocalPlayerRemoved(LocalPlayer&) { ApplyControls(); }
