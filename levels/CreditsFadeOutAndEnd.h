#pragma once
// The closing fade of the credits: the picture goes to black over 3 s, then the host (or the
// offline game) leaves the level; a client waits for its host, shows a waiting indicator for
// 10 s and from then on keeps the pause menu open so that a client left in the dark can always
// leave. Only one closing fade runs at a time; leaving the play states cancels it.
#include <functional>

#include "engine/scene/Component.h"

namespace engine {
class Object;
}

namespace FloppetAPI {

class CreditsFadeOutAndEnd : public engine::Component {
 public:
  enum class State { Off = 0, Begin = 1, Fading = 2, WaitThenPause = 3, ShowPauseEndlessly = 4 };
  /// Called just before the game leaves the level.
  using AboutToQuitDelegate = std::function<void()>;

  static constexpr float FadeTime = 3;
  static constexpr float Leeway = 1;
  static constexpr float StallTime = 10;
  static constexpr float QuitTime = 3;
  /// The offline game leaves a tenth of a second after black; a network game gives its
  /// clients' pictures a second more.
  static constexpr float kOfflineWait = 3.1f;
  static constexpr float kOnlineWait = 4.0f;

  State state = State::Off;
  float timer = 0;
  AboutToQuitDelegate callback;
  bool ShowingProgress = false;

  /// A closing fade is running somewhere.
  static bool FadeInProgress() { return fadeInProgress; }
  static void SetFadeInProgress(bool on) { fadeInProgress = on; }

  /// The fade on `object` (added when missing) started with `cb`; false for no object or a
  /// refused start.
  static bool Trigger(engine::Object* object, AboutToQuitDelegate cb);
  /// Starts the fade and runs its first step; false (and nothing changed) while it runs, while
  /// another runs, or outside the play states.
  bool Trigger(AboutToQuitDelegate cb);
  /// Back to Off: the picture fades back in over 1 s and a waiting indicator goes.
  void Cancel();
  /// The application plays a level (offline, as host or as client).
  static bool IsFadeAllowed();

  /// One frame of `dt` seconds.
  void Step(float dt);

  void FrameTick() override;
  void OnDeactivated() override { Cancel(); }
  void OnDestroyed() override { Cancel(); }

 private:
  static inline bool fadeInProgress = false;
};

}  // namespace FloppetAPI
