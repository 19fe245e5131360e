/*
 * Counts a triggered hint down and then makes its remote visible. TriggerHint marks the hint used
 * and starts the countdown, FrameTick feeds frame time to Step, and the two zone components call
 * TriggerHint or StopHint. Nothing here clears wasActivated, so a hint that was used or stopped
 * cannot be triggered again.
 */
#include "levels/Hint.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "multiplayer/NetBody.h"
#include "multiplayer/NetGame.h"

namespace FloppetAPI {

std::function<Hint::Play()> Hint::gameState = [] { return Play::Playing; };
Hint* Hint::activeHint = nullptr;

void Hint::OnBuilt() {
  if (!remote) remote.Reset(GetObject().GetComponentInChildren<Multiplayer::NetBody>(true));
  if (remote && !Multiplayer::NetGame::isClient) remote->SetVisible(false);
}

void Hint::OnDestroyed() {
  if (activeHint == this) activeHint = nullptr;
}

void Hint::TriggerHint() {
  if (wasActivated || Multiplayer::NetGame::isClient) return;
  if (activeHint && activeHint != this) {
    activeHint->wasActivated = true;
    activeHint->counting = false;
  }
  activeHint = this;
  StartCountdown();
}

// Also works ahead of the trigger, which then finds wasActivated set. A remote already shown stays
// visible.
void Hint::StopHint() {
  wasActivated = true;
  counting = false;
}

void Hint::StartCountdown() {
  wasActivated = true;
  timer = delay;
  counting = true;
  Step(0);  // a delay of 0 shows at once
}

void Hint::Step(float dt) {
  if (!counting) return;
  if (timer > 0) {
    switch (gameState()) {
      case Play::Playing:
        // With a delay of 1 and frames of 0.4 the timer runs 0.6, 0.2, -0.2, so the third frame
        // shows the remote.
        timer -= dt;
        break;
      case Play::Paused:
        break;
      case Play::Other:
        // wasActivated stays set, so a dropped countdown is not started again by re-entering the
        // zone.
        counting = false;
        return;
    }
    if (timer > 0) return;
  }
  counting = false;
  if (!StillValid()) return;
  if (remote) {
    remote->SetVisible(true);
    remote->Respawn();
  }
}

void Hint::FrameTick() { Step(engine::Time::DeltaTime()); }

namespace {
bool Accepts(const engine::Ref<engine::Collider>& accepted, const engine::Collider& other) {
  return !accepted || accepted.Get() == &other;
}
}  // namespace

void HintTriggerOn::OnZoneEnter(engine::Collider& other) {
  if (hint && Accepts(acceptedCollider, other)) hint->TriggerHint();
}

void HintTriggerOff::OnZoneEnter(engine::Collider& other) {
  if (!hint || !Accepts(acceptedCollider, other)) return;
  if (requireEnter && !hint->wasActivated) return;
  hint->StopHint();
}

}  // namespace FloppetAPI
