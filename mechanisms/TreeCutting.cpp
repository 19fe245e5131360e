/*
 * Counts axe blows on a tree and releases its body with a push once enough of them were hard.
 * Contacts drive the state; each axe hit before the felling also shows a pooled effect and, on a
 * server or while recording, is sent as an event. Receiving that event replays only the effect and
 * leaves the cut count alone.
 */
#include "mechanisms/TreeCutting.h"

#include "audio/Sound2.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Transform.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetReplaySeam.h"
#include "multiplayer/NetStream.h"

using engine::Vector3;

void TreeCutting::OnFirstFrame() {
  Trace(" Started ");
  Multiplayer::NetIdentity* id = GetObject().GetComponent<Multiplayer::NetIdentity>();
  identity.Reset(id);
  if (id) evtHit = id->RegisterEvent([this](Multiplayer::NetStream& s) { OnHit(s); });
}

void TreeCutting::OnActivated() {
  Trace(" Enabled ");
  if (cutFxTemplate.empty()) return;
  // Tops the pool up to its size, so activating again does not add a second set.
  while (static_cast<int>(poolObjects.size()) < poolFxItemCount) {
    engine::Object* fx = engine::SceneFile::Instantiate(cutFxTemplate, &GetObject());
    if (!fx) return;
    fx->SetActive(false);
    poolObjects.emplace_back(fx);
  }
}

void TreeCutting::OnContactEnter(const engine::Contact& contact) {
  Trace(" Collision Enter ");
  engine::RigidBody* body = GetObject().GetComponent<engine::RigidBody>();
  // Acts once until a reset, so a later stump contact does not freeze a tree that was already
  // resting there when felled.
  if (!isOnStump && contact.collider && contact.collider == stump.Get()) {
    isOnStump = true;
    if (body) {
      Trace(" Tree is not null ");
      body->SetIsKinematic(true);
    }
  }
  if (isCut || !contact.collider || contact.collider != axe.Get()) return;
  Trace(" Hit by the Axe ");
  const float v = contact.relativeVelocity.Magnitude();
  const Vector3 p = contact.contacts.empty() ? GetTransform().Position() : contact.contacts[0].point;
  if (!(v > cutForce)) {
    Trace(" More Cuts needed ");
    SendHit(HitType::TooWeak, p);
    return;
  }
  Trace(" Hit Hard enough ");
  ++cutCount;
  SendHit(HitType::Cut, p);
  // With cutsRequired at 3, two hard hits return here and the third fells the tree; 0 or 1 fells
  // it at the first.
  if (cutCount < cutsRequired) return;
  Trace(" No More cuts needed ");
  if (Sound2* s = cutSound.Get()) s->PlayOneShot();
  isCut = true;
  if (body) {
    Trace(" Turning off kinematic flag ");
    // The body must stop being kinematic first, as a kinematic body does not respond to forces.
    body->SetIsKinematic(false);
    body->AddForceAtPosition(pushDirection, pushLocation);
  }
}

void TreeCutting::SendHit(HitType type, const Vector3& p) {
  Trace(" SendHit ");
  DoHit(type, p);
  if (!(Multiplayer::NetGame::isServer || Multiplayer::NetReplaySeam::isRecording)) return;
  Multiplayer::NetIdentity* id = identity.Get();
  if (!id || !evtHit) return;
  Multiplayer::NetStream& s = id->BeginEvent(evtHit);
  s.Write(type == HitType::Cut);
  // OnHit must read in this same order: the flag, then the position.
  posEncoder.CollectState(s, p);
  id->EndEvent();
}

void TreeCutting::OnHit(Multiplayer::NetStream& stream) {
  Trace(" OnHit ");
  const HitType type = stream.ReadBool() ? HitType::Cut : HitType::TooWeak;
  DoHit(type, posEncoder.ApplyState(stream));
}

// Takes the first inactive effect, whatever the hit type; when all are in use, the hit shows none
// and the result is false.
bool TreeCutting::DoHit(HitType, const Vector3& p) {
  Trace(" DoHit ");
  for (engine::Ref<engine::Object>& ref : poolObjects) {
    engine::Object* fx = ref.Get();
    if (!fx || fx->ActiveSelf()) continue;
    fx->GetTransform().SetPosition(p);
    fx->SetActive(true);
    return true;
  }
  return false;
}

void TreeCutting::ResetState(int) {
  Trace(" ResetState ");
  isOnStump = false;
  isCut = false;
  cutCount = 0;
}

void TreeCutting::Respawn(const Vector3&) { ResetState(0); }
