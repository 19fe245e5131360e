#include "mechanisms/RailTrack.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace FloppetAPI {

void RailTrack::ResetState() {
  m_hasHadContact = false;
  m_derailTimer = 0;
  m_contactCount = 0;
  if (engine::Collider* c = m_centralRail.Get()) c->SetEnabled(true);
}

bool RailTrack::IsCart(const engine::Object* o) const {
  const engine::Object* cart = m_mineCart.Get();
  for (; cart && o; o = o->Parent())
    if (o == cart) return true;
  return false;
}

void RailTrack::OnContactEnter(const engine::Contact& contact) {
  if (!IsCart(contact.collider ? &contact.collider->GetObject() : contact.object)) return;
  m_hasHadContact = true;
  ++m_contactCount;
}

void RailTrack::OnContactExit(const engine::Contact& contact) {
  if (!IsCart(contact.collider ? &contact.collider->GetObject() : contact.object)) return;
  // An exit without its enter (a reset between them) must not drive the count below zero, or the
  // cart would need more than the minimum wheels down afterwards.
  if (m_contactCount > 0) --m_contactCount;
}

void RailTrack::AfterFrameTick() {
  if (m_contactCount >= m_minimumContacts) {
    m_derailTimer = 0;
    return;
  }
  if (!m_hasHadContact) return;
  m_derailTimer += engine::Engine::Instance().DeltaTime();
  if (m_derailTimer > m_derailedTime) {
    if (engine::Collider* c = m_centralRail.Get()) c->SetEnabled(false);
  }
}

}  // namespace FloppetAPI
