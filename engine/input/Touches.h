#pragma once
// Raw multi-touch over input samples. Each touch keeps its finger id while it is down; a touch
// that ended since the last sample is still listed for that one sample with phase Ended, and a
// tap that began and ended between two samples is listed as Began and then as Ended, so no tap
// is lost between samples. Positions are pixels from the lower-left corner, y up.
#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int64_t fingerId = 0;
  Vector2 position{};
  /// Movement since the last sample (zero on Began).
  Vector2 deltaPosition{};
  TouchPhase phase = TouchPhase::Began;
  float pressure = 1.0f;
  /// Seconds since the touch began, in unscaled sampled time.
  double startTime = 0.0;
};

class Touches {
 public:
  /// The finger id the mouse gets when it stands in for a touch.
  static constexpr int64_t kMouseFingerId = -1;

  int Count() const { return static_cast<int>(touches_.size()); }
  const Touch& Get(int index) const { return touches_.at(static_cast<size_t>(index)); }
  const std::vector<Touch>& All() const { return touches_; }
  const Touch* Find(int64_t fingerId) const;

  // --- feeding (Input) ---
  void OnDown(int64_t fingerId, Vector2 position, float pressure);
  void OnMove(int64_t fingerId, Vector2 position, float pressure);
  void OnUp(int64_t fingerId, Vector2 position, bool canceled = false);
  void Sample(double now);
  /// Drops every touch at once (focus lost, input-mode switch).
  void Clear();

 private:
  struct Pending {
    int64_t fingerId;
    Vector2 position;
    Vector2 lastSampled;
    float pressure;
    bool began;  // went down since the last sample
    bool ended;  // went up since the last sample
    bool canceled;
    bool reported;  // its end has been listed in a sample
    double startTime;
  };
  Pending* FindPending(int64_t fingerId);

  std::vector<Pending> pending_;
  std::vector<Touch> touches_;
};

}  // namespace engine
