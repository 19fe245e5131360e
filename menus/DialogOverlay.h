#pragma once
// The dialog overlay: a full-screen darkened panel drawn above every screen, with a spinning
// progress ring, a title, an optional description and an optional back button. Progress and
// short messages of Dialogs go through it. While it is up it owns the keyboard
// (MenuSystem::keyboardState Dialog), so the screens beneath get no back, focus keeping or
// input-mode switching.
//
// States: down (background inactive), up (background active, hideDelay 0) and hiding (an empty
// opaque black panel counting hideDelay down one per rendered frame). Main thread only.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class DialogOverlay : public engine::Component {
 public:
  static DialogOverlay* instance;

  engine::Ref<engine::Image> background;
  engine::Ref<engine::Object> progressRing;
  engine::Ref<engine::Text> titleText, descriptionText, backText;
  engine::Ref<engine::Button> backButton;
  /// Rendered frames the hiding panel stays up.
  int hideDelay = 0;

  /// What the back button and back input do; none when the dialog cannot be cancelled.
  static std::function<void()> onBack;
  /// The frame delay a back press hides with (0 after every Show).
  static int backHideDelay;
  /// True from Show to Hide.
  static bool IsShowing() { return isShowing; }

  /// Shows a dialog: background black at `opacity` (0..1) drawn above every screen, the ring
  /// when showProgress, the title, the description unless empty, the back button unless
  /// backLabel is empty. backAction runs on the button or the back input (also without a
  /// button). Cancels a pending delayed hide.
  static void Show(float opacity, bool showProgress, const std::string& title, const std::string& description,
                   const std::string& backLabel, std::function<void()> backAction);
  /// Takes the dialog down; with withDelay > 0 (frames) an empty opaque panel stays that long.
  /// The larger of a pending and a new delay wins.
  static void Hide(int withDelay);
  /// No back action and no back button; the dialog stays up.
  static void DisableCancel();
  /// The back button: ignored during a hide delay or within the 0.3 s repeat guard; otherwise
  /// hides (with backHideDelay) and then runs the back action.
  void BackClick();

  /// Up, with no hide delay pending.
  static bool IsOn();
  /// Up or hiding.
  static bool IsOnIncludingDelay();
  /// The background's alpha while IsOnIncludingDelay, else 0.
  static float GetOpacity();
  /// The title while IsOn, else empty.
  static std::string GetCurrentTitle();

  void OnBuilt() override;
  void OnDestroyed() override;
  /// Counts a hide delay down, else runs BackClick on the back input.
  void FrameTick() override;

  static void ResetStatics();

 private:
  bool BackgroundUp() const;
  void ShowBackground(bool on);
  static bool isShowing;
};
