/*
 * Keeps a global pointer to the listener in use, and takes its pose from the pinned object or,
 * when that yields none, from its own transform.
 */
#include "engine/audio/AudioListener.h"

namespace engine {
namespace {
AudioListener* g_listener = nullptr;
}

AudioListener::~AudioListener() {
  // A listener activated later keeps its place.
  if (g_listener == this) g_listener = nullptr;
}

AudioListener* AudioListener::Instance() { return g_listener; }

void AudioListener::OnActivated() { g_listener = this; }

void AudioListener::OnDeactivated() {
  if (g_listener == this) g_listener = nullptr;
}

Vector3 AudioListener::Position() const {
  if (Object* p = pinned_.Get()) return p->GetTransform().Position();
  return GetTransform().Position();
}

Quaternion AudioListener::Rotation() const {
  if (Object* p = pinned_.Get()) return p->GetTransform().Rotation();
  return GetTransform().Rotation();
}

}  // namespace engine
