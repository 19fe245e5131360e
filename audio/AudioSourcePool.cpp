/*
 * Hands out positioned audio sources and takes them back. Each active pool is registered under its
 * id, which the static Allocate uses to find it. An object waits in available_ or is handed out in
 * active_; it returns through Free, or is reused straight from active_ once it has gone quiet.
 * Callers that never call Free therefore still get their sources recycled.
 */
#include "audio/AudioSourcePool.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"

std::map<AudioSourcePoolId, engine::Ref<AudioSourcePool>> AudioSourcePool::pools;

std::string AudioSourcePoolIdName(AudioSourcePoolId id) {
  switch (id) {
    case AudioSourcePoolId::Impacts: return "Impacts";
    case AudioSourcePoolId::Environment: return "Environment";
  }
  return std::to_string(static_cast<int>(id));
}

engine::AudioSource* AudioSourcePool::Allocate(AudioSourcePoolId id, engine::Object* parent,
                                               const engine::Vector3& pos) {
  // Uses find because operator[] would add an empty entry for an unknown id.
  auto it = pools.find(id);
  AudioSourcePool* pool = it == pools.end() ? nullptr : it->second.Get();
  if (!pool) {
    engine::Log::Error("No audio pool for " + AudioSourcePoolIdName(id));
    return nullptr;
  }
  return pool->Allocate(parent, pos);
}

engine::Object* AudioSourcePool::MakeCopy() {
  engine::Object* o = nullptr;
  if (!templateName.empty()) o = engine::SceneFile::Instantiate(templateName, &GetObject());
  // Also the fallback when the template yields no object.
  if (!o) o = &engine::Engine::Instance().CreateObject("pooled audio", &GetObject());
  if (!o->GetComponent<engine::AudioSource>()) o->AddComponent<engine::AudioSource>();
  return o;
}

engine::AudioSource* AudioSourcePool::Allocate(engine::Object* /*parent*/, const engine::Vector3& pos) {
  engine::Object* o = nullptr;
  // Oldest returned object first; references to destroyed objects are discarded on the way.
  while (!o && !available_.empty()) {
    o = available_.front().Get();
    available_.pop_front();
  }
  if (!o) {
    for (auto it = active_.begin(); it != active_.end();) {
      if (!*it) {
        it = active_.erase(it);
        continue;
      }
      // The banks play one-shots, which the source's own playing flag does not cover.
      if (!(*it)->IsPlaying() && (*it)->ActiveOneShots() == 0) {
        o = &(*it)->GetObject();
        active_.erase(it);
        break;
      }
      ++it;
    }
  }
  if (!o) {
    // Reached only when nothing could be reused. With maxItems 50 and 50 still sounding, the 51st
    // is logged and made all the same.
    if (static_cast<int>(active_.size()) >= maxItems)
      engine::Log::Error("Allocating too much audiosources!" + GetObject().Name());
    o = MakeCopy();
  }
  // Moved before it is activated, so a returned object does not come up where it last played.
  o->GetTransform().SetPosition(pos);
  engine::AudioSource* source = o->GetComponent<engine::AudioSource>();
  active_.emplace_back(source);
  o->SetActive(true);
  return source;
}

void AudioSourcePool::Free(engine::AudioSource& source) {
  auto it = std::find_if(active_.begin(), active_.end(), [&](const auto& r) { return r.Get() == &source; });
  if (it == active_.end()) {
    engine::Log::Error("Freeing non allocated audiosource!");
    return;
  }
  active_.erase(it);
  available_.emplace_back(&source.GetObject());
  source.GetObject().SetActive(false);
}

void AudioSourcePool::FreeAll() {
  // Free removes the entry from active_, which is what brings this loop to its end.
  while (!active_.empty()) {
    engine::AudioSource* s = active_.back().Get();
    if (!s) {
      active_.pop_back();
      continue;
    }
    Free(*s);
  }
}

void AudioSourcePool::OnActivated() {
  // A pool activated later under the same id takes the entry over.
  pools[poolId] = this;
  // Tops up to minItems - 1 waiting copies, so a pool that comes back does not grow each time.
  while (static_cast<int>(available_.size()) < minItems - 1) {
    engine::Object* o = MakeCopy();
    o->SetActive(false);
    available_.emplace_back(o);
  }
}

void AudioSourcePool::OnDeactivated() {
  auto it = pools.find(poolId);
  // Erases the entry only while it is still this pool's, so a pool that took over the id stays
  // registered.
  if (it != pools.end() && it->second.Get() == this) pools.erase(it);
}
