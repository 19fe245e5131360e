#pragma once
// A mechanism's motor sound on its CrossFadingSource: a random start clip, a loop that takes
// over crossfadeStart seconds before the start clip ends, and an end clip faded in when the
// motion stops, with a second set of clips for a second medium (a propeller out of the water).
// Servos, doors and the water motor start, stop and re-pitch it. Main thread only.
#include <memory>
#include <vector>

#include "engine/math/Random.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class AudioClip;
}
class CrossFadingSource;

class ServoSound : public engine::Component {
 public:
  using ClipPtr = std::shared_ptr<const engine::AudioClip>;
  using ClipSet = std::vector<std::shared_ptr<engine::AudioClip>>;

  float crossfadeStart = 0.2f, crossfadeEnd = 0.2f;
  ClipSet startClips, loopClips, endClips;
  ClipSet startClips2, loopClips2, endClips2;
  engine::Ref<CrossFadingSource> source;
  float pitch = 1, volume = 1;
  /// Seconds left before an automatic stop; 0 or less: none.
  float stopIn = 0;
  bool isPlaying = false;
  /// Selects the second set of clips.
  bool secondMedium = false;
  engine::Random random{0x5e70};

  /// Start clip, then the loop; `stopIn` > 0 stops by itself after that many seconds.
  void Play(float stopIn = 0);
  /// Crossfades into an end clip; nothing unless playing.
  void Stop();
  /// Swaps the loop for another loop clip of the current set over half a second.
  void CrossfadeLoop();
  /// Both sources' pitch = pitch x factor.
  void SetPitch(float factor);
  void PLayOneShot(ClipPtr clip);

  void OnBuilt() override;
  void FrameTick() override;

 private:
  const ClipSet& Starts() const { return secondMedium ? startClips2 : startClips; }
  const ClipSet& Loops() const { return secondMedium ? loopClips2 : loopClips; }
  const ClipSet& Ends() const { return secondMedium ? endClips2 : endClips; }
  /// A uniform pick; null (with a log) for an empty set, which a level may leave unfilled.
  ClipPtr Pick(const ClipSet& set, const char* what);
};
