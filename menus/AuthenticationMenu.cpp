/*
 * Polls the sign-in state once per frame and turns it into screen states. The flag isActive limits
 * the polling to the time between gaining focus and success or loss of focus, and failed records
 * which text is up, so that each change is shown once and not every frame.
 */
#include "menus/AuthenticationMenu.h"

#include "engine/core/Log.h"
#include "menus/Dialogs.h"
#include "menus/MenuSystem.h"
#include "menus/ScreenServices.h"

void AuthenticationMenu::SetStatus(const std::string& text) {
  if (engine::Text* t = descriptionField.Get()) t->SetText(text);
}

void AuthenticationMenu::OnGotFocus() {
  MenuTransition::OnGotFocus();
  isActive = true;
  failed = false;
  OnAuthenticating();
}

void AuthenticationMenu::OnLostFocus() {
  MenuTransition::OnLostFocus();
  isActive = false;
  onAuthSuccessCallback = nullptr;
  onBackCallback = nullptr;
}

void AuthenticationMenu::FrameTick() {
  MenuTransition::FrameTick();
  if (!isActive) return;
  if (ScreenServices::isAuthenticated()) {
    OnAuthenticationSuccess();
  } else if (ScreenServices::isAuthenticating()) {
    // A sign-in that starts again after a failure, by whatever route, brings the progress text
    // back and hides the retry button.
    if (failed) OnAuthenticating();
  } else if (!failed) {
    OnAuthenticationFailure();
  }
}

void AuthenticationMenu::OnAuthenticating() {
  failed = false;
  if (engine::Object* r = retryButton.Get()) r->SetActive(false);
  SetStatus(Dialogs::T("MULTIPLAYER/AUTHENTICATION.InProgress"));
}

void AuthenticationMenu::OnAuthenticationSuccess() {
  // Cleared before the callback runs, so the next frame cannot report the same success again.
  isActive = false;
  failed = false;
  SetStatus("");
  // A copy: the callback usually moves away from this screen, which forgets the stored one.
  if (Callback cb = onAuthSuccessCallback) cb();
  else engine::Log::Error("No authentication success callback set");
}

void AuthenticationMenu::OnAuthenticationFailure() {
  failed = true;
  if (engine::Object* r = retryButton.Get()) r->SetActive(true);
  SetStatus(Dialogs::T("MULTIPLAYER/AUTHENTICATION.FailedPhone"));
}

void AuthenticationMenu::RetryClick() {
  if (!MenuSystem::CanInvoke()) return;
  // Clears failed first; if the sign-in is still not running at the next look, the failure is
  // shown anew.
  OnAuthenticating();
  ScreenServices::retryAuthentication();
}

void AuthenticationMenu::BackClick() {
  if (!MenuSystem::CanInvoke()) return;
  // Runs a copy, because leaving the screen clears the stored callback while it may still be
  // executing.
  if (Callback cb = onBackCallback) cb();
  else engine::Log::Error("No back callback set");
}
