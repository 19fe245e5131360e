#pragma once
// JointScriptRatchet1: the level-script ratchet. It turns like RatchetJoint (one tooth at a time,
// the window following the tooth, free while released) but clicks on two plain audio sources,
// each started over from the beginning, and with showDebug logs when its release flag changes and
// when it is reset.
#include "engine/scene/Ref.h"
#include "levelkit/RatchetJoint.h"

namespace engine {
class AudioSource;
}

namespace FloppetAPI {

class JointScriptRatchet1 : public RatchetJoint {
 public:
  engine::Ref<engine::AudioSource> audioSource1;
  engine::Ref<engine::AudioSource> audioSource2;
  bool showDebug = false;

  engine::Ref<engine::AudioSource> AudioSource1() const { return audioSource1; }
  void SetAudioSource1(engine::Ref<engine::AudioSource> s) { audioSource1 = s; }
  engine::Ref<engine::AudioSource> AudioSource2() const { return audioSource2; }
  void SetAudioSource2(engine::Ref<engine::AudioSource> s) { audioSource2 = s; }
  bool ShowDebug() const { return showDebug; }
  void SetShowDebug(bool v) { showDebug = v; }

  void ResetState(int checkpoint) override;

 protected:
  void PlayClick() override;
  void OnReleaseChanged() override;
};

}  // namespace FloppetAPI
