#pragma once
// The trap door at the bottom of the credits: two leaves held kinematic until the host feels the
// first contact, then free to fall or swing on their joints. Closed again at every level reset.
#include "core/IReset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class RigidBody;
}
class Sound2;

namespace FloppetAPI {

class CreditsGround : public engine::Component, public IReset {
 public:
  engine::Ref<engine::RigidBody> left, right;
  /// Played when the door opens.
  engine::Ref<Sound2> doorReleaseSample;

  bool IsOpen() const { return isOpen_; }
  /// Opens (the leaves go free, the sample plays) or closes (kinematic again); nothing when
  /// already so.
  void ChangeState(bool open);

  void OnContactEnter(const engine::Contact& contact) override;
  void ResetState(int) override { ChangeState(false); }

 private:
  void SetLeaf(engine::RigidBody* leaf, bool kinematic);
  bool isOpen_ = false;
};

/// On each leaf of the trap door: a contact reaches the leaf's own object, and the leaf passes it
/// on to the door it belongs to.
class CreditsGroundLeaf : public engine::Component {
 public:
  engine::Ref<CreditsGround> ground;
  void OnContactEnter(const engine::Contact& contact) override {
    if (ground) ground->OnContactEnter(contact);
  }
};

}  // namespace FloppetAPI
