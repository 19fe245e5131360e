#pragma once
// The title's drone soundtrack. It outlives the title scene (kept across scene loads) and
// destroys itself once its first clip has played out. Its clock (dronesTime) paces the title
// sequence; the music player reads it too. Main thread only.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Sound2;

class IntroDrones : public engine::Component {
 public:
  static IntroDrones* instance;
  /// Replaces the clock (seconds) for tests of the pacing; none: the real clock.
  static std::function<double()> clockOverride;
  /// The clock counts game time since Play instead of the playing source's position. Runs that
  /// step a fixed time per frame (scripted runs) go much faster than the sound device plays, so
  /// the sample's position would hold the title back for minutes of frames.
  static bool followFrameClock;

  engine::Ref<Sound2> sound;
  /// Seconds since the scene loaded when the sound started.
  double dronesStartTime = 0;

  /// Sets the instance; detaches its object and keeps it across scene loads.
  void OnFirstFrame() override;
  void OnDestroyed() override;
  /// Starts the sound (no forced loop), stamps the start and starts the self-destruction.
  void Play();
  /// Seconds of soundtrack played: the source's playback time when it reports one (and the
  /// frame clock is not followed), else the scene clock since Play.
  double DronesTime() const;
  /// The first clip's length (seconds), 0 without one.
  double ClipLength() const;

 private:
  engine::Routine DestroyWhenDone();
};
