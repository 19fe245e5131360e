#pragma once
// The stored state of an audio scope as it sits in the scene: the sound and grain records of
// every emitter of the scope, the ambience and reverb records (opaque JSON text until their
// controllers read them) and the scope's embedded samples as child objects.
#include <map>
#include <memory>
#include <string>

#include "audio/SoundManagerState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class SoundLibrarySample;

class SoundManagerTemplate : public engine::Component {
 public:
  SoundManagerState sounds;
  std::string ambience, reverb;
  /// By object name, built by Initialize (a later one of the same name wins).
  std::map<std::string, engine::Ref<SoundLibrarySample>> samples;

  /// Populates the records and collects the embedded samples below the template.
  void Initialize();
  const SoundState* GetSoundState(const std::string& id) const { return sounds.FindSound(id); }
  const GrainState* GetGrainState(const std::string& id) const { return sounds.FindGrain(id); }
  SoundLibrarySample* GetSample(const std::string& name) const;
};
