#pragma once
// Derail detection on a physical track a mine cart rolls on with its own wheels: counts the cart's
// colliders (its own and its children's) touching the track. Once the cart has touched it, fewer
// than m_minimumContacts for longer than m_derailedTime (rendered-frame time) count as derailed and
// the central rail collider is switched off, so the cart falls off rather than riding the middle
// rail. The count relies on the engine reporting a contact's end also when a collider is disabled
// or destroyed. A respawn of the cart (OnCartRespawn) resets the track.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
class Object;
}  // namespace engine

namespace FloppetAPI {

class RailTrack : public engine::Component {
 public:
  engine::Ref<engine::Object> m_mineCart;
  float m_derailedTime = 0.5f;
  int m_minimumContacts = 3;
  engine::Ref<engine::Collider> m_centralRail;
  float m_derailTimer = 0;
  int m_contactCount = 0;
  bool m_hasHadContact = false;

  /// No contact yet, timer and count 0, central rail on.
  void ResetState();
  void OnCartRespawn() { ResetState(); }
  void OnFirstFrame() override { ResetState(); }
  void OnContactEnter(const engine::Contact& contact) override;
  void OnContactExit(const engine::Contact& contact) override;
  /// Every rendered frame: the timer runs while too few contacts touch after the first one.
  void AfterFrameTick() override;

 private:
  bool IsCart(const engine::Object* o) const;
};

}  // namespace FloppetAPI
