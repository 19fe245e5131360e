/*
 * Connects the figure's hands and head to their sound emitters. The first frame registers the
 * network event, numbers the collision sensors and subscribes to both hands; from then on a local
 * grab runs through OnGrab, which plays the sound and may raise the event, while a received event
 * goes through OnGrabEvent and only plays it, so it is not sent on again. Emitters are held as
 * references that may be empty, in which case the sound calls do nothing. EnsureCollisionSensors
 * and EnsureEmitters prepare a figure that lacks its parts, and the sensors have to exist before
 * the first frame to be numbered there.
 */
#include "audio/FloppetAudio.h"

#include "audio/CollisionAudioSensor.h"
#include "audio/FootCollisionAudioSensor.h"
#include "audio/Sound2.h"
#include "audio/SoundManager.h"
#include "character/CollisionSensor.h"
#include "character/Ragdoll.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Engine.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetReplaySeam.h"
#include "multiplayer/NetStream.h"

namespace {

// Searches the subtree of this object first and then that of each parent in turn, so the nearest
// enclosing figure wins. Null when even the topmost object has none below it.
Ragdoll* FindRagdoll(engine::Object& self) {
  // The component sits on the figure's root or below it; the ragdoll is among the root's
  // descendants.
  for (engine::Object* o = &self; o; o = o->Parent())
    if (Ragdoll* r = o->GetComponentInChildren<Ragdoll>()) return r;
  return nullptr;
}

// Group, sample and channel are filled in before the main manager receives the emitter. Without a
// main manager the emitter is still made and returned.
engine::Ref<Sound2> MakeEmitter(engine::Object& parent, const char* name, const char* sampleName, AudioChannel channel) {
  engine::Object& o = engine::Engine::Instance().CreateObject(name, &parent);
  Sound2& s = o.AddComponent<Sound2>();
  s.group = "Floppet";
  s.sample = sampleName;
  s.SetChannel(static_cast<int32_t>(channel));
  // The figure's sounds belong to the game's main scope: its manager binds and levels them from
  // its stored state, as it does the emitters below it.
  if (SoundManager* main = SoundManager::main.Get()) main->LoadStoredSound(s);
  return engine::Ref<Sound2>(&s);
}

}  // namespace

void FloppetAudio::EnsureCollisionSensors(Ragdoll& r) {
  const auto fit = [](FloppetSegment& part, const char* surface, bool foot) {
    engine::Object* o = part.transform.Get();
    if (!o) return;
    // A material that already has a name is kept. A nameless one is copied before it is named, so
    // other colliders using the same material keep theirs unchanged, and the copy retains the
    // remaining properties.
    if (engine::Collider* c = part.collider.Get(); c && c->EffectiveMaterial().name.empty()) {
      auto named = std::make_shared<engine::PhysicsMaterial>(c->EffectiveMaterial());
      named->name = surface;
      c->SetSharedMaterial(named);
    }
    // A part that already has a sensor gets no second one, which would report the same contact
    // again.
    if (o->GetComponent<CollisionAudioSensor>()) return;
    if (foot)
      o->AddComponent<FootCollisionAudioSensor>();
    else
      o->AddComponent<CollisionAudioSensor>();
  };
  fit(r.partHead, "RagdollHead", false);
  for (FloppetSegment* p : {&r.partChest, &r.partWaist, &r.partHips}) fit(*p, "RagdollBody", false);
  fit(r.partLeftHand, "RagdollBody", false);
  fit(r.partRightHand, "RagdollBody", false);
  fit(r.partLeftFoot, "RagdollFeet", true);
  fit(r.partRightFoot, "RagdollFeet", true);
  // The ball carries no sensor (its contacts never sound), but its material names its surface so
  // a sensor touching it stays silent instead of logging an unknown one.
  if (engine::Collider* c = r.partBall.collider.Get(); c && c->EffectiveMaterial().name.empty()) {
    auto named = std::make_shared<engine::PhysicsMaterial>(c->EffectiveMaterial());
    named->name = "RagdollBall";
    c->SetSharedMaterial(named);
  }
}

void FloppetAudio::RenumberCollisionSensors() {
  int next = 0;
  // Counting starts afresh on each call, so three sensors get 0, -1 and -2 whatever ids they had
  // before. A sensor added later keeps its own id until this runs again.
  for (CollisionAudioSensor* s : GetObject().GetComponentsInChildren<CollisionAudioSensor>(true)) s->id = next--;
}

void FloppetAudio::EnsureEmitters() {
  // Only an empty reference is filled, so emitters set by the figure template stay in use and a
  // repeated call makes no duplicates.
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

bool FloppetAudio::UnderwaterPlaying() { return underwater && underwater->isPlaying(); }
void FloppetAudio::PlayUnderwater() {
  if (Sound2* s = underwater.Get()) s->Play();
}
void FloppetAudio::StopUnderwater() {
  if (Sound2* s = underwater.Get()) s->Stop();
}
void FloppetAudio::SwitchUnderwater(char16_t choice) {
  if (Sound2* s = underwater.Get()) s->Switch(choice, false);
}
void FloppetAudio::PlayBubble(const engine::Vector3& position, float volume, float pitch) {
  if (Sound2* s = underwaterBubble.Get()) s->PlayOneShot(position, volume, pitch, 0);
}

// Falls back to this object's own position when that hand was never subscribed or its sensor is
// gone.
engine::Vector3 FloppetAudio::HandPosition(bool rightHand) const {
  const CollisionSensor* hand = (rightHand ? right_ : left_).Get();
  return hand ? hand->GetTransform().Position() : GetTransform().Position();
}

void FloppetAudio::OnGrab(bool rightHand) {
  PlayGrab(HandPosition(rightHand));
  Multiplayer::NetIdentity* id = identity.Get();
  // The sound has already played at this point; without an identity or a registered event the grab
  // simply stays local.
  if (!id || evtGrab == 0) return;
  if (!Multiplayer::NetGame::isServer && !Multiplayer::NetReplaySeam::isRecording) return;
  id->BeginEvent(evtGrab).Write(rightHand);
  id->EndEvent();
}

void FloppetAudio::OnGrabEvent(Multiplayer::NetStream& stream) { PlayGrab(HandPosition(stream.ReadBool())); }

void FloppetAudio::Subscribe(CollisionSensor* hand, bool rightHand) {
  if (!hand) return;
  (rightHand ? right_ : left_) = hand;
  // The callback holds a reference rather than a bare pointer, so a grab reported after this
  // component is gone finds it empty and does nothing.
  engine::Ref<FloppetAudio> self(this);
  const uint64_t token = hand->onGrabTap.Subscribe(
      [self, rightHand](engine::Object*, engine::Vector3, const engine::PhysicsMaterial*, engine::Vector3) {
        if (FloppetAudio* me = self.Get()) me->OnGrab(rightHand);
      });
  // The token is the only handle for removing the callback, so it is kept beside its sensor for
  // OnDestroyed.
  subscriptions_.push_back({engine::Ref<CollisionSensor>(hand), token});
}

void FloppetAudio::OnFirstFrame() {
  // Not a replicated behaviour: the event is registered now, so its id follows the order in
  // which components register on the player's identity.
  if (auto* id = GetObject().GetComponentInParent<Multiplayer::NetIdentity>()) {
    identity = id;
    engine::Ref<FloppetAudio> self(this);
    evtGrab = id->RegisterEvent([self](Multiplayer::NetStream& stream) {
      if (FloppetAudio* me = self.Get()) me->OnGrabEvent(stream);
    });
  }
  RenumberCollisionSensors();
  Ragdoll* ragdoll = FindRagdoll(GetObject());
  // The event is registered by now, so its place in the order does not depend on a ragdoll being
  // found. Without one, received grabs play at this object's position.
  if (!ragdoll) return;
  Subscribe(ragdoll->partLeftHand.sensor.Get(), false);
  Subscribe(ragdoll->partRightHand.sensor.Get(), true);
}

void FloppetAudio::OnDestroyed() {
  // A sensor may be destroyed before this component; its reference is then empty and there is
  // nothing to unsubscribe from.
  for (auto& s : subscriptions_)
    if (CollisionSensor* c = s.sensor.Get()) c->onGrabTap.Unsubscribe(s.token);
  subscriptions_.clear();
}
