/*
 * Hands out parachutes from a queue of idle ones and copies the inactive master when the queue
 * runs low.
 */
#include "levels/GiftParachute.h"

#include "audio/Sound2.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"

GiftParachute* GiftParachute::instance = nullptr;

void GiftParachute::OnBuilt() {
  instance = this;
  if (engine::Object* m = master.Get()) m->SetActive(false);
}

void GiftParachute::OnDestroyed() {
  // A newer pool may have taken over instance already; it must not be cleared then.
  if (instance == this) instance = nullptr;
}

engine::Object* GiftParachute::Allocate() {
  engine::Object* chute = nullptr;
  // The loop also drops references whose object is gone, and goes on until one is found or a
  // single entry is left.
  while (queue.size() > 1 && !chute) {
    chute = queue.front().Get();
    queue.pop_front();
  }
  if (!chute) {
    engine::Object* m = master.Get();
    if (!m) return nullptr;
    const std::vector<engine::Object*> made = engine::SceneFile::Load(engine::SceneFile::Save({m}), m->Name(), &GetObject());
    if (made.empty()) return nullptr;
    chute = made.front();
    chute->GetTransform().SetPositionAndRotation(m->GetTransform().Position(), m->GetTransform().Rotation());
  }
  chute->SetActive(true);
  return chute;
}

void GiftParachute::Release(engine::Object& chute) {
  chute.SetActive(false);
  queue.push_back(&chute);
}

void GiftParachute::PlaySound(const engine::Vector3& pos) {
  if (Sound2* s = sound.Get()) s->PlayOneShot(pos, 1.0f, 1.0f, 0.0f);
}
