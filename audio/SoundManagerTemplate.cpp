#include "audio/SoundManagerTemplate.h"

#include "audio/SoundLibrarySample.h"

void SoundManagerTemplate::Initialize() {
  sounds.Populate();
  samples.clear();
  // The template usually sits inactive in the scene (it is only copied); its samples count all
  // the same, unless a sample component itself is switched off.
  for (SoundLibrarySample* s : GetObject().GetComponentsInChildren<SoundLibrarySample>(true))
    if (s->Enabled()) samples[s->GetObject().Name()] = engine::Ref<SoundLibrarySample>(s);
}

SoundLibrarySample* SoundManagerTemplate::GetSample(const std::string& name) const {
  auto it = samples.find(name);
  return it == samples.end() ? nullptr : it->second.Get();
}
