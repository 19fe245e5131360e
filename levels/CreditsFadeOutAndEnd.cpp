/*
 * Runs the ending as a timed sequence: Trigger starts it, and Step, called each frame, fades the
 * screen, waits and, except on a client, runs the callback and the game-over hook. If the level is
 * still there after a further wait, it turns to showing the pause menu. Cancel returns it to Off
 * from any other state.
 */
#include "levels/CreditsFadeOutAndEnd.h"

#include "character/MenuCameraEffects.h"
#include "core/AppSate.h"
#include "core/MenuStates.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "levels/CreditsHooks.h"
#include "menus/MenuSystem.h"
#include "menus/SubtitleManager.h"
#include "multiplayer/NetGame.h"

namespace FloppetAPI {

bool CreditsFadeOutAndEnd::Trigger(engine::Object* object, AboutToQuitDelegate cb) {
  if (!object) return false;
  auto* fade = object->GetComponent<CreditsFadeOutAndEnd>();
  if (!fade) fade = &object->AddComponent<CreditsFadeOutAndEnd>();
  return fade->Trigger(std::move(cb));
}

bool CreditsFadeOutAndEnd::Trigger(AboutToQuitDelegate cb) {
  // A second call while one is running is refused and leaves the first callback in place.
  if (state != State::Off || !IsFadeAllowed() || fadeInProgress) return false;
  callback = std::move(cb);
  state = State::Begin;
  SetEnabled(true);
  // Runs Begin at once, so the fade starts with the trigger and not a frame later.
  Step(0);
  return true;
}

void CreditsFadeOutAndEnd::Cancel() {
  if (state == State::Off) return;
  MenuCameraEffects::SuperMasterFade(0, Leeway);
  if (state == State::WaitThenPause && ShowingProgress && SubtitleManager::CheckProgressText(""))
    SubtitleManager::ClearProgress();
  state = State::Off;
  fadeInProgress = false;
  callback = nullptr;
  SetEnabled(false);
}

bool CreditsFadeOutAndEnd::IsFadeAllowed() {
  const AppSate s = AppStatus::State();
  return s == AppSate::PlayLevel || s == AppSate::ServerPlayLevel || s == AppSate::ClientPlayLevel;
}

void CreditsFadeOutAndEnd::Step(float dt) {
  if (state == State::Off) {
    SetEnabled(false);
    return;
  }
  // Leaving the playing states by any route lifts the fade instead of leaving the screen dark.
  if (!IsFadeAllowed()) {
    Cancel();
    return;
  }
  switch (state) {
    case State::Begin:
      MenuCameraEffects::SuperMasterFade(1, FadeTime);
      fadeInProgress = true;
      timer = Multiplayer::NetGame::isLocal ? kOfflineWait : kOnlineWait;
      state = State::Fading;
      break;
    case State::Fading:
      timer -= dt;
      if (timer >= 0) break;
      state = State::WaitThenPause;
      if (Multiplayer::NetGame::isClient) {
        // The host decides when the level ends; meanwhile say that something is on its way.
        timer = StallTime;
        ShowingProgress = true;
        SubtitleManager::SetProgress("");
      } else {
        ShowingProgress = false;
        timer = QuitTime;
        // The callback comes before the hook, so respawn is locked and the slabs are hidden by the
        // time the game is told it is over.
        if (callback) callback();
        if (CreditsHooks::gameOver) CreditsHooks::gameOver();
      }
      break;
    case State::WaitThenPause:
      timer -= dt;
      if (timer >= 0) break;
      if (ShowingProgress && SubtitleManager::CheckProgressText("")) SubtitleManager::ClearProgress();
      state = State::ShowPauseEndlessly;
      break;
    case State::ShowPauseEndlessly:
      // Asked on every frame with no menu open, so the pause menu comes back if the player closes
      // it.
      if (MenuStates::state == MenuSystemState::Inactive) MenuSystem::ShowPauseMenu();
      break;
    case State::Off: break;
  }
}

void CreditsFadeOutAndEnd::FrameTick() { Step(engine::Time::DeltaTime()); }

}  // namespace FloppetAPI
