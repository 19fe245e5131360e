#pragma once
// A scripted run plays one physics step a frame as fast as the machine goes, and must play the
// same way every time: every frame it spends waiting also draws from the shared random numbers
// and moves the step a level starts at. Two things follow the machine's clock instead of the
// frames and so land on different frames from run to run: background loads (scenes parsed on a
// worker, clips decoded, videos opened), done when the machine gets to them, and a video's
// picture, which follows its sound as the mixer plays it. With the lockstep on, whoever polls a
// background load first waits for its worker, and a video's clock follows the frames.
// A player never notices either, and the lockstep is off for them.
#include <atomic>

namespace engine {

class FrameLockstep {
 public:
  /// On for scripted runs; off by default.
  static void Set(bool on) { on_.store(on, std::memory_order_relaxed); }
  static bool On() { return on_.load(std::memory_order_relaxed); }

 private:
  static inline std::atomic<bool> on_{false};
};

}  // namespace engine
