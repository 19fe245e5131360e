/*
 * Passes calls on to an engine::SourcePool on this component's object, created by OnBuilt or the
 * first GetAudioSource, whichever comes first; until then releases do nothing and Created gives 0.
 */
#include "audio/SoundSourcePool.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SourcePool.h"

engine::Ref<SoundSourcePool> SoundSourcePool::instance;

// Defined here, where SourcePool is complete, because unique_ptr needs that to delete it.
SoundSourcePool::SoundSourcePool() = default;
SoundSourcePool::~SoundSourcePool() = default;

void SoundSourcePool::OnBuilt() {
  instance = this;
  if (!pool_) pool_ = std::make_unique<engine::SourcePool>(GetObject());
}

engine::AudioSource* SoundSourcePool::GetAudioSource() {
  if (!pool_) pool_ = std::make_unique<engine::SourcePool>(GetObject());
  return pool_->Acquire();
}

void SoundSourcePool::ReleaseAudioSource(engine::AudioSource& source) {
  if (pool_) pool_->Release(source);
}

void SoundSourcePool::ReleaseAudioSourceOnComplete(engine::AudioSource& source) {
  if (pool_) pool_->ReleaseWhenDone(source);
}

int SoundSourcePool::Created() const { return pool_ ? pool_->Created() : 0; }
