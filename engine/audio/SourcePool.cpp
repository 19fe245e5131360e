/*
 * Recycles audio sources through two lists of references that turn null when a source is
 * destroyed, so Acquire discards dead entries as it meets them.
 */
#include "engine/audio/SourcePool.h"

#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Engine.h"

namespace engine {

AudioSource* SourcePool::Acquire() {
  while (!free_.empty()) {
    Ref<AudioSource> s = free_.front();
    free_.pop_front();
    if (s) return s.Get();
  }
  for (auto it = finishing_.begin(); it != finishing_.end();) {
    if (!*it) {
      it = finishing_.erase(it);
      continue;
    }
    // A paused source is not playing but may be resumed, so it stays parked.
    if (!(*it)->IsPlaying() && !(*it)->IsPaused()) {
      // Taken before the erase, which invalidates the iterator.
      AudioSource* s = it->Get();
      finishing_.erase(it);
      return s;
    }
    ++it;
  }
  // Only making a source needs the root; reuse above works without it.
  Object* root = root_.Get();
  if (!root) return nullptr;
  Object& o = Engine::Instance().CreateObject("pooled audio", root);
  auto& source = o.AddComponent<AudioSource>();
  o.AddComponent<AudioLowPassFilter>();
  ++created_;
  return &source;
}

void SourcePool::Release(AudioSource& source) {
  free_.emplace_back(&source);
  source.Stop();
  source.SetClip(nullptr);
  source.SetLoop(false);
  if (Object* root = root_.Get()) source.GetObject().SetParent(root, false);
}

void SourcePool::ReleaseWhenDone(AudioSource& source) { finishing_.emplace_back(&source); }

}  // namespace engine
