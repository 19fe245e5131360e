/*
 * Turns a component's fields and in-memory clips into the shared SerializedSample that emitters
 * bind to, and copies such a sample's settings back into a component.
 */
#include "audio/SoundLibrarySample.h"

#include "audio/SoundLibrary.h"
#include "audio/SoundSourcePool.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

std::shared_ptr<SoundLibrary::SerializedSample> SoundLibrarySample::GetSerialized() {
  if (serialized_) return serialized_;
  auto s = std::make_shared<SoundLibrary::SerializedSample>();
  s->name = GetObject().Name();
  s->category = category;
  s->crossFade = crossFade;
  s->vB = vB;
  s->vR = vR;
  s->pB = pB;
  s->pR = pR;
  s->builtIn = true;
  for (const auto& clip : clips) {
    if (!clip) {
      engine::Log::Error("Empty clip in sample " + s->name);
      continue;
    }
    s->AddClip(category + "/" + clip->Name(), clip->Name(), nullptr, clip);
  }
  s->loaded = static_cast<bool>(SoundSourcePool::instance);
  // Cached from here on, so callers share one object and later changes to the fields or clips do
  // not reach it.
  serialized_ = s;
  return s;
}

void SoundLibrarySample::Load(const SoundLibrary::SerializedSample& sample) {
  GetObject().SetName(sample.name);
  category = sample.category;
  crossFade = sample.crossFade;
  vB = sample.vB;
  vR = sample.vR;
  pB = sample.pB;
  pR = sample.pR;
}
