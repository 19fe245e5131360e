#pragma once
// The sign-in wait screen between the play screens and everything that needs the phone
// platform's game services. While it has focus it watches the sign-in: in progress, failed
// (with a retry button), or done, when it runs the success callback of whoever opened it.
// The opener moves forward to it first and sets the callbacks after; losing focus forgets them.
// Main thread only.
#include <functional>

#include "engine/ui/Text.h"
#include "menus/MenuTransition.h"

class AuthenticationMenu : public MenuTransition {
 public:
  using Callback = std::function<void()>;

  /// Shown only after a failure.
  engine::Ref<engine::Object> retryButton;
  /// The status text.
  engine::Ref<engine::Text> descriptionField;
  /// Watching the sign-in / the failure text is up.
  bool isActive = false;
  bool failed = false;

  void SetOnAuthenticationSuccessCallback(Callback callback) { onAuthSuccessCallback = std::move(callback); }
  void SetOnBackCallback(Callback callback) { onBackCallback = std::move(callback); }

  void OnGotFocus() override;
  void OnLostFocus() override;
  /// The animation, then one look at the sign-in while watching.
  void FrameTick() override;
  void OnBack() override { BackClick(); }

  void OnAuthenticating();
  void OnAuthenticationSuccess();
  void OnAuthenticationFailure();
  /// In progress again at once, and the platform asked to sign in again.
  void RetryClick();
  /// Runs the back callback (logged when there is none).
  void BackClick();

 private:
  void SetStatus(const std::string& text);
  Callback onAuthSuccessCallback, onBackCallback;
};
