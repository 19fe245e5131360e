/*
 * Measures how far the cane's tip is dragged about and snaps the cane once the sum is large
 * enough. Activation makes the joint and takes the tip's place as the starting anchor; each
 * physics step then pulls the anchor after the tip, adds the distance to the total and weakens the
 * damper. Clients and running replays skip that stepping, so a client only registers the event and
 * plays the sound when it arrives.
 */
#include "levels/CandyCane.h"

#include <limits>

#include "audio/Sound2.h"
#include "core/level/IgnoreCollision.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetReplaySeam.h"

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// With no spring the drive never pulls the cane back to a pose; it only resists the speed of
// turning, with no limit on force.
engine::JointDrive Damper(float damper) {
  engine::JointDrive d;
  d.positionSpring = 0.0f;
  d.positionDamper = damper;
  d.maximumForce = std::numeric_limits<float>::max();
  return d;
}

}  // namespace

engine::Vector3 CandyCane::Tip() const {
  const engine::Object* pivot = axis.Get();
  return pivot ? pivot->GetTransform().TransformPoint({0.0f, 0.0f, 1.0f}) : GetTransform().TransformPoint({0.0f, 0.0f, 1.0f});
}

void CandyCane::OnActivated() {
  Note(" Enabled ");
  if (!identity) identity = GetObject().GetComponentInParent<Multiplayer::NetIdentity>(true);
  // Once: the event's id is its place in the identity's list, the same on every peer.
  if (Multiplayer::NetIdentity* id = identity.Get(); id && !registered_) {
    evtPull = id->RegisterEvent([this](Multiplayer::NetStream& s) { OnPull(s); });
    registered_ = true;
  }
  // The host and the offline game both hold their canes, so offline canes bend and break too.
  if (Multiplayer::NetGame::isClient) return;
  // An existing joint is kept, so a second activation does not stack another one on the body.
  if (!joint) CreateJoint();
  anchor = Tip();
  totalTravel = 0.0f;
  if (engine::Object* ground = groundedIgnoreCollider.Get()) IgnoreCollision::Ignore(GetObject(), *ground);
}

// Locks the pivot point in place and leaves turning free. The joint's X axis runs along the cane,
// so the X drive resists twisting and the YZ drive resists bending. Without a pivot object the
// joint keeps its default anchor and axes.
engine::ConfigurableJoint& CandyCane::CreateJoint() {
  Note(" Create Joint ");
  engine::ConfigurableJoint& j = GetObject().AddComponent<engine::ConfigurableJoint>();
  const engine::Transform& self = GetTransform();
  if (const engine::Object* pivot = axis.Get()) {
    const engine::Transform& p = pivot->GetTransform();
    j.SetAnchor(self.InverseTransformPoint(p.Position()));
    j.SetAxis(self.InverseTransformDirection(p.Forward()));
    j.SetSecondaryAxis(self.InverseTransformDirection(p.Right()));
  }
  j.SetXMotion(engine::JointMotion::Locked);
  j.SetYMotion(engine::JointMotion::Locked);
  j.SetZMotion(engine::JointMotion::Locked);
  j.SetAngularXMotion(engine::JointMotion::Free);
  j.SetAngularYMotion(engine::JointMotion::Free);
  j.SetAngularZMotion(engine::JointMotion::Free);
  j.SetAngularXDrive(Damper(holdDamper));
  j.SetAngularYZDrive(Damper(holdDamper));
  joint = &j;
  return j;
}

void CandyCane::PhysicsTick() {
  if (Multiplayer::NetGame::isClient || Multiplayer::NetReplaySeam::isPlaying || !joint) return;
  Step();
}

bool CandyCane::Step() {
  if (!joint) return false;
  const engine::Vector3 tip = Tip();
  const engine::Vector3 gap = tip - anchor;
  // Only the part of the gap beyond the slack counts, so small trembling adds nothing.
  const float e = gap.Magnitude() - kSlack;
  if (e <= 0.0f) return false;
  // The tip is 1 m from the pivot, so metres moved are close to radians turned. With 90 degrees
  // (1.571 rad), a gap of 0.257 m leaves e = 0.157 and adds about 0.1.
  totalTravel += e / (breakAngleTravel * kDegToRad);
  // Brings the anchor to exactly kSlack behind the tip, so the same movement is not counted again
  // in the next step. Bending back counts too, after the tip has crossed the slack on both sides
  // of the anchor, 0.2 m.
  anchor = anchor + gap * (e / gap.Magnitude());
  if (totalTravel > 1.0f) {
    Break();
    return true;
  }
  // Bending gets easier as the total grows: at 0.5 a damper of 5000 is down to 2500. The twist
  // drive keeps its full damper.
  joint->SetAngularYZDrive(Damper(holdDamper * (1.0f - totalTravel)));
  return false;
}

void CandyCane::Break() {
  // Only a server sends the event; an offline game skips this and just plays the sound below.
  if (Multiplayer::NetIdentity* id = identity.Get(); id && evtPull != 0 && Multiplayer::NetGame::isServer) {
    id->BeginEvent(evtPull);
    id->EndEvent();
  }
  PlayBreakSound();
  if (engine::ConfigurableJoint* j = joint.Get()) engine::Engine::Instance().DestroyImmediate(*j);
  joint = nullptr;
  broken_ = true;
  if (engine::RigidBody* b = GetObject().GetComponent<engine::RigidBody>()) {
    b->SetAngularDrag(0.05f);
    b->SetUseGravity(true);
  }
  // Undoes the ignore set at activation, so the falling cane can land on the ground it stood in.
  if (engine::Object* ground = groundedIgnoreCollider.Get()) IgnoreCollision::Unignore(GetObject(), *ground);
}

void CandyCane::PlayBreakSound() {
  if (Sound2* s = sound.Get()) s->PlayOneShot(1.0f, 1.0f, 0.0f);
}

void CandyCaneDirect::PlayBreakSound() {
  Note(" Pulled ");
  if (engine::AudioSource* a = audioSource.Get()) a->Play();
}

void CandyCaneDirect::Note(const char* what) {
  if (showDebug) engine::Log::Info(GetObject().Name() + what);
}
