#pragma once
// MechScriptCatapult1: the level-script twin of CatapultNew. It winds on the level-script ratchet,
// plays its release on a plain audio source from the start, and half a second before that clip
// ends sends 1 to the signal node on its object (the dust). With showDebug it logs each
// replication operation as it starts.
#include <string_view>

#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "levelkit/JointScriptRatchet1.h"
#include "mechanisms/CatapultNew.h"

namespace engine {
class AudioSource;
}

class MechScriptCatapult1 : public CatapultNew {
 public:
  engine::Ref<engine::AudioSource> releaseSource;
  float currentAudioClipDuration = 0;
  bool showDebug = false;

  engine::Ref<FloppetAPI::JointScriptRatchet1> ScriptRatchet() const;
  void SetScriptRatchet(engine::Ref<FloppetAPI::JointScriptRatchet1> j) { ratchet.Reset(j.Get()); }
  engine::Ref<engine::AudioSource> ReleaseSource() const { return releaseSource; }
  void SetReleaseSource(engine::Ref<engine::AudioSource> s) { releaseSource = s; }
  bool ShowDebug() const { return showDebug; }
  void SetShowDebug(bool v) { showDebug = v; }

  void OnBuilt() override;
  void Apply(float ratchetPhase, bool firing) override;
  void CollectState(Multiplayer::NetStream& stream) override;
  void ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) override;
  void ApplyState(Multiplayer::NetStream& state) override;
  void CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1, Multiplayer::NetStream& delta) override;
  void AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) override;
  int CalculateMaxDeltaSizeInBits() override;
  void ResetState(int checkpoint) override;

 protected:
  void PlayRelease() override;
  void OnThrowStarted() override;

 private:
  void Debug(std::string_view what) const;
  engine::Routine Wait();
};
