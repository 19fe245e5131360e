#include "levels/CreditsGround.h"

#include "audio/Sound2.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "multiplayer/NetBody.h"
#include "multiplayer/NetGame.h"

namespace FloppetAPI {

void CreditsGround::SetLeaf(engine::RigidBody* leaf, bool kinematic) {
  if (!leaf) return;
  leaf->SetIsKinematic(kinematic);
  // The network body restores its remembered flag on a role change: keep it in step.
  if (auto* nb = leaf->GetObject().GetComponent<Multiplayer::NetBody>()) nb->isKinematic = kinematic;
}

void CreditsGround::ChangeState(bool open) {
  if (open == isOpen_) return;
  isOpen_ = open;
  SetLeaf(left.Get(), !open);
  SetLeaf(right.Get(), !open);
  if (open && doorReleaseSample) doorReleaseSample->Play();
}

void CreditsGround::OnContactEnter(const engine::Contact&) {
  if (!Multiplayer::NetGame::isClient) ChangeState(true);
}

}  // namespace FloppetAPI
