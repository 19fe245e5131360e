#include "audio/FloppetAudio.h"

#include "audio/Sound2.h"
#include "character/CollisionSensor.h"
#include "character/Ragdoll.h"
#include "engine/math/Random.h"
#include "engine/scene/Engine.h"

namespace {

Ragdoll* FindRagdoll(engine::Object& self) {
  // The component sits on the figure's root or below it; the ragdoll is among the root's
  // descendants.
  for (engine::Object* o = &self; o; o = o->Parent())
    if (Ragdoll* r = o->GetComponentInChildren<Ragdoll>()) return r;
  return nullptr;
}

engine::Ref<Sound2> MakeEmitter(engine::Object& parent, const char* name, const char* sampleName, AudioChannel channel) {
  engine::Object& o = engine::Engine::Instance().CreateObject(name, &parent);
  Sound2& s = o.AddComponent<Sound2>();
  s.group = "Floppet";
  s.sample = sampleName;
  s.SetChannel(static_cast<int32_t>(channel));
  return engine::Ref<Sound2>(&s);
}

}  // namespace

void FloppetAudio::EnsureEmitters() {
  if (!grab) grab = MakeEmitter(GetObject(), "GrabSound", "grab", AudioChannel::Grab);
  if (!underwater) underwater = MakeEmitter(GetObject(), "UnderwaterSound", "underwater", AudioChannel::Body);
  if (!underwaterBubble) underwaterBubble = MakeEmitter(GetObject(), "BubbleSound", "bubbles", AudioChannel::Body);
}

void FloppetAudio::PlayGrab(const engine::Vector3& position) {
  Sound2* s = grab.Get();
  if (!s) return;
  auto& rng = engine::Random::Shared();
  const float volume = rng.Range(kGrabVolumeMin, kGrabVolumeMax);
  const float pitch = rng.Range(kGrabPitchMin, kGrabPitchMax);
  s->PlayOneShot(position, volume, pitch, 0);
}

void FloppetAudio::Subscribe(CollisionSensor* hand) {
  if (!hand) return;
  engine::Ref<FloppetAudio> self(this);
  const uint64_t token = hand->onGrabTap.Subscribe(
      [self](engine::Object* handObject, engine::Vector3, const engine::PhysicsMaterial*, engine::Vector3) {
        FloppetAudio* me = self.Get();
        if (!me) return;
        me->PlayGrab(handObject ? handObject->GetTransform().Position() : me->GetTransform().Position());
      });
  subscriptions_.push_back({engine::Ref<CollisionSensor>(hand), token});
}

void FloppetAudio::OnFirstFrame() {
  Ragdoll* ragdoll = FindRagdoll(GetObject());
  if (!ragdoll) return;
  Subscribe(ragdoll->partLeftHand.sensor.Get());
  Subscribe(ragdoll->partRightHand.sensor.Get());
}

void FloppetAudio::OnDestroyed() {
  for (auto& s : subscriptions_)
    if (CollisionSensor* c = s.sensor.Get()) c->onGrabTap.Unsubscribe(s.token);
  subscriptions_.clear();
}
