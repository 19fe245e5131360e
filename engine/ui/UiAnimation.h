#pragma once
// Small animation helpers for menus, on unscaled time (menus animate while the game is paused):
// Tweener runs value and colour tweens on an object; UiAnimator keeps named animation states
// (a screen's "Show", "Hide", "Highlighted") and plays one at a time.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack };
float Evaluate(Ease e, float t);

class Tweener : public Component {
 public:
  using Id = int;
  /// Calls `set` each frame with a value going from `from` to `to` over `duration` seconds
  /// (0: at once), then `done`. Returns an id for Stop.
  Id TweenValue(float from, float to, float duration, std::function<void(float)> set, Ease ease = Ease::Linear,
                std::function<void()> done = {});
  Id TweenColor(const Color& from, const Color& to, float duration, std::function<void(const Color&)> set,
                Ease ease = Ease::Linear, std::function<void()> done = {});
  /// Stops a tween where it is (`complete`: jumps to its end and calls done).
  void Stop(Id id, bool complete = false);
  void StopAll(bool complete = false);
  bool IsRunning(Id id) const;
  int RunningCount() const { return static_cast<int>(tweens_.size()); }
  /// Whether time scale applies (off by default: menus run while play is paused).
  bool useScaledTime = false;

  void FrameTick() override;

 private:
  struct Running {
    Id id;
    float duration, elapsed;
    Ease ease;
    std::function<void(float)> apply;  // with the eased 0..1 progress
    std::function<void()> done;
  };
  Id Start(float duration, Ease ease, std::function<void(float)> apply, std::function<void()> done);
  std::vector<Running> tweens_;
  Id next_ = 1;
};

class UiAnimator : public Component {
 public:
  /// A state: `apply` is called with progress 0..1 over `duration` unscaled seconds.
  void AddState(const std::string& name, float duration, std::function<void(float)> apply);
  bool HasState(const std::string& name) const { return states_.count(name) > 0; }
  /// Starts a state from its beginning (`instant`: shows its end at once). Unknown names are
  /// logged and ignored.
  void Play(const std::string& name, bool instant = false);
  const std::string& CurrentState() const { return current_; }
  bool IsPlaying() const { return playing_; }
  /// Raised with a state's name when it has played to its end.
  Event<const std::string&> onStateFinished;

  void FrameTick() override;

 private:
  struct State {
    float duration;
    std::function<void(float)> apply;
  };
  std::map<std::string, State> states_;
  std::string current_;
  float elapsed_ = 0;
  bool playing_ = false;
};

}  // namespace engine
