#pragma once
// Maps a signal onto a sound: its run-time level, low-pass cut-off and pitch, each a linear blend
// between two settings with the input clamped to 0..1 (a servo's speed raising its motor's
// pitch). Drives the emitter when it has one, else a plain audio source.
#include "engine/scene/Ref.h"
#include "levelkit/Node.h"

class Sound2;
namespace engine {
class AudioSource;
}

namespace FloppetAPI {

class SoundControlNode : public Node {
 public:
  NodeInput input;
  engine::Ref<Sound2> sound;
  engine::Ref<engine::AudioSource> scenicSound;
  bool affectVolume = true;
  float volumeMin = 0, volumeMax = 1;
  bool affectLowPassFilter = false;
  /// Hz.
  float lowPassMin = 22000, lowPassMax = 22000;
  bool affectPitch = false;
  float pitchMin = 0.5f, pitchMax = 1.5f;

  /// Unset: the emitter on the own object, the first audio source on it or below.
  void OnBuilt() override;
  void Process() override;
};

}  // namespace FloppetAPI
