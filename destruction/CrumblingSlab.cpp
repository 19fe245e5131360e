/*
 * Turns the weight and grip of figures into two falling strengths, and low strength into first a
 * sag and then the loss of both joints. Activation records the pose and the long axis and builds
 * the joints; a reset depends on those values to rebuild them. The two joint refs are the state
 * everything shares: the physics step and the break event clear them, collecting reads them as
 * bits, and applying a state makes them match the bits received.
 */
#include "destruction/CrumblingSlab.h"

#include <algorithm>

#include "character/Floppet.h"
#include "character/GrabManager.h"
#include "character/GroundManager.h"
#include "character/Ragdoll.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetReplaySeam.h"
#include "multiplayer/NetStream.h"
#include "levelkit/Node.h"

using Multiplayer::NetStream;

std::function<bool()> CrumblingSlabRules::pickLeft = [] { return engine::Random::Shared().Range(0, 2) == 0; };

// Ties go to the later axis, so a cube of (1, 1, 1) yields (0, 0, 1). A box of (4, 0.5, 2) yields
// (4, 0, 0), which puts the joints at x = -4/3 and +4/3, a sixth of the length in from each end.
engine::Vector3 CrumblingSlabRules::LongestAxis(const engine::Vector3& s) {
  if (s.x > s.y && s.x > s.z) return {s.x, 0, 0};
  if (s.y > s.z) return {0, s.y, 0};
  return {0, 0, s.z};
}

template <class Base>
void CrumblingSlab<Base>::Trace(const char* text) const {
  if (showDebug) engine::Log::Info(static_cast<const engine::Component&>(*this).GetObject().Name() + text);
}

template <class Base>
void CrumblingSlab<Base>::OnActivated() {
  Trace(" Ran the Enable stuff ");
  // Each activation takes the current pose as the one ResetState returns to.
  startPos = static_cast<engine::Component&>(*this).GetTransform().Position();
  startRot = static_cast<engine::Component&>(*this).GetTransform().Rotation();
  const auto* box = static_cast<engine::Component&>(*this).GetObject().GetComponent<engine::BoxCollider>();
  axis = LongestAxis(box ? box->Size() : engine::Vector3::one());
  // A repeated activation would otherwise add a second pair beside the joints still held here.
  DestroyJoints();
  leftJoint.Reset(AddJoint(-axis / 3));
  rightJoint.Reset(AddJoint(axis / 3));
}

// Adds a joint at a local anchor that can turn freely about x and slide a little along y, with all
// other motion locked. The caller must store the result in leftJoint or rightJoint, or
// DestroyJoints will not find it.
template <class Base>
engine::ConfigurableJoint* CrumblingSlab<Base>::AddJoint(const engine::Vector3& pos) {
  Trace(" Adding joints ");
  auto& j = static_cast<engine::Component&>(*this).GetObject().AddComponent<engine::ConfigurableJoint>();
  j.SetAnchor(pos);
  j.SetAxis(engine::Vector3::right());
  j.SetSecondaryAxis(engine::Vector3::up());
  j.SetXMotion(engine::JointMotion::Locked);
  j.SetYMotion(engine::JointMotion::Limited);
  j.SetZMotion(engine::JointMotion::Locked);
  j.SetAngularXMotion(engine::JointMotion::Free);
  j.SetAngularYMotion(engine::JointMotion::Locked);
  j.SetAngularZMotion(engine::JointMotion::Locked);
  j.SetLinearLimit({0.03f, 0, 0});
  j.SetYDrive({2000, 100, 5000});
  // The target lies 0.5 away while the limit allows 0.03, so the drive keeps pressing towards the
  // limit; widening the limit later is what lets the slab sag.
  j.SetTargetPosition({0, -0.5f, 0});
  j.SetBreakForce(breakForce);
  return &j;
}

template <class Base>
void CrumblingSlab<Base>::PhysicsTick() {
  // Clients and replays get their joints from ApplyState; wearing the slab here too would compete
  // with the received bits.
  if (Multiplayer::NetReplaySeam::isPlaying || Multiplayer::NetGame::isClient) return;
  // Once either joint is gone the strengths stand still, and the sag code below can use both
  // joints unchecked.
  if (!leftJoint || !rightJoint) return;
  bool standing = false, hanging = false;
  const float slabHeight = static_cast<engine::Component&>(*this).GetTransform().Position().y;
  for (const engine::Ref<Floppet>& ref : Floppet::all) {
    Floppet* f = ref.Get();
    if (!f) continue;
    if (GrabManager* g = f->grabManager.Get(); g && g->IsGrabbed(&static_cast<engine::Component&>(*this).GetObject())) {
      hanging = true;
      Trace(" We have been grabbed ");
      // A figure that grips the slab counts as hanging only, even if it also stands on it.
      continue;
    }
    GroundManager* ground = f->groundManager.Get();
    if (!ground || !ground->IsStanding(&static_cast<engine::Component&>(*this).GetObject())) continue;
    standing = true;
    Trace(" We are standing ");
    const Ragdoll* r = f->ragdoll.Get();
    const engine::Object* ball = r ? r->partBall.transform.Get() : nullptr;
    if (ball) {
      // The return below ends the whole step, not just this figure's turn: neither strength
      // changes, whatever the other figures do. With the slab at y = 2, a ball at 2.1 (rise 0.1)
      // stops the step, while one at 2.5 (rise 0.5) counts as standing.
      const float rise = ball->GetTransform().Position().y - slabHeight;
      // A figure whose ball is level with the slab is climbing its edge, not standing on it.
      if (rise > -0.3f && rise < 0.2f) return;
    }
  }
  const float step = engine::Engine::Instance().fixedDeltaTime;
  // The number of figures makes no difference. With a step of 0.02 s and the default times,
  // standing costs 0.1 a step and rest returns 0.01. The clamp lands on exactly 0, which the
  // equality test for the fall relies on.
  standHealth = std::clamp(standHealth + (standing ? -step / standTime : step / standRecovery), 0.0f, 1.0f);
  hangHealth = std::clamp(hangHealth + (hanging ? -step / hangTime : step / hangRecovery), 0.0f, 1.0f);
  // The sag happens once until ResetState clears `moved`; recovery does not undo it. A strength
  // that drops straight to 0 still sags first and falls on the next step, if it is still 0 then.
  if (!moved && (standHealth < 0.5f || hangHealth < 0.5f)) {
    moved = true;
    engine::ConfigurableJoint* l = leftJoint.Get();
    engine::ConfigurableJoint* r = rightJoint.Get();
    const float ly = static_cast<engine::Component&>(*this).GetTransform().TransformPoint(l->Anchor()).y;
    const float ry = static_cast<engine::Component&>(*this).GetTransform().TransformPoint(r->Anchor()).y;
    // Anchors are compared by world height, so a tilted slab sags at its low end; at equal heights
    // the right joint is taken.
    const bool leftLower = ly < ry;
    engine::ConfigurableJoint* lower = leftLower ? l : r;
    lower->SetLinearLimit({leftLower ? 0.2f : 0.1f, 0, 0});
    lower->SetYDrive({1000, 100, 0});
    Play(0.5f, 1.2f);
  } else if (standHealth == 0 || hangHealth == 0) {
    // This clears both refs, so the next step returns early and the fall sounds once.
    DestroyJoints();
    Play(1, 1);
  }
}

// The first break removes the joint pickLeft names, whichever one gave way: if they are the same,
// the slab hangs on the other, otherwise it has lost both. The second break reports and removes
// whatever is left, and later ones only raise the count.
template <class Base>
void CrumblingSlab<Base>::OnJointBroken(float) {
  Trace(" Joint Break ");
  if (brokenCount == 0) {
    Play(1, 1);
    const bool left = pickLeft && pickLeft();
    DestroyJoint(left ? leftJoint : rightJoint);
    BrokeJoint(left);
  } else if (brokenCount == 1) {
    // BrokeJoint has to come before DestroyJoints, which clears the refs these tests read.
    if (leftJoint) BrokeJoint(true);
    if (rightJoint) BrokeJoint(false);
    DestroyJoints();
  }
  ++brokenCount;
}

template <class Base>
void CrumblingSlab<Base>::DestroyJoint(engine::Ref<engine::ConfigurableJoint>& joint) {
  if (engine::ConfigurableJoint* j = joint.Get()) engine::Engine::Instance().DestroyImmediate(*j);
  joint.Reset();
}

template <class Base>
void CrumblingSlab<Base>::DestroyJoints() {
  DestroyJoint(leftJoint);
  DestroyJoint(rightJoint);
}

template <class Base>
void CrumblingSlab<Base>::ResetState(int) {
  Trace(" Reset State ");
  hangHealth = standHealth = 1;
  moved = false;
  brokenCount = 0;
  // The pose goes back before the joints are added, so they are made at the starting place and not
  // where the slab fell.
  static_cast<engine::Component&>(*this).GetTransform().SetPosition(startPos);
  static_cast<engine::Component&>(*this).GetTransform().SetRotation(startRot);
  if (auto* body = static_cast<engine::Component&>(*this).GetObject().GetComponent<engine::RigidBody>()) {
    // Without this a falling slab would carry its speed into the new joints.
    body->SetVelocity(engine::Vector3::zero());
    body->SetAngularVelocity(engine::Vector3::zero());
  }
  DestroyJoints();
  leftJoint.Reset(AddJoint(-axis / 3));
  rightJoint.Reset(AddJoint(axis / 3));
}

// Acts only where a bit and its joint differ, so receiving the same state again makes no second
// crack. With only the left joint present, bits (false, true) crack and remove the left one, then
// add the right one silently.
template <class Base>
void CrumblingSlab<Base>::ApplyState(bool left, bool right) {
  Trace(" Apply bool state ");
  const auto apply = [&](engine::Ref<engine::ConfigurableJoint>& joint, bool want, const engine::Vector3& at) {
    if (!want && joint) {
      Play(0.5f, 1.2f);
      DestroyJoint(joint);
    } else if (want && !joint) {
      joint.Reset(AddJoint(at));
    }
  };
  apply(leftJoint, left, -axis / 3);
  apply(rightJoint, right, axis / 3);
}

template <class Base>
void CrumblingSlab<Base>::CollectState(NetStream& stream) {
  Trace(" Collected State ");
  encoder_.CollectState(stream, static_cast<bool>(leftJoint));
  encoder_.CollectState(stream, static_cast<bool>(rightJoint));
}

template <class Base>
void CrumblingSlab<Base>::ApplyState(NetStream& state) {
  Trace(" Applying State ");
  const bool left = encoder_.ApplyState(state);
  const bool right = encoder_.ApplyState(state);
  ApplyState(left, right);
}

template <class Base>
void CrumblingSlab<Base>::ApplyLerpedState(NetStream& state0, NetStream& state1, float mix) {
  Trace(" Apply Lerped State ");
  const bool left = encoder_.ApplyLerpedState(state0, state1, mix);
  const bool right = encoder_.ApplyLerpedState(state0, state1, mix);
  ApplyState(left, right);
}

template <class Base>
void CrumblingSlab<Base>::CalculateDelta(NetStream* state0, NetStream& state1, NetStream& delta) {
  Trace(" Calc the Delta ");
  // The two calls are identical: left comes first and right second, as in CollectState, and only
  // that order tells the sides apart.
  encoder_.CalculateDelta(state0, state1, delta, false);
  encoder_.CalculateDelta(state0, state1, delta, false);
}

template <class Base>
void CrumblingSlab<Base>::AddDelta(NetStream* state0, NetStream& delta, NetStream& result) {
  Trace(" Add the delta  ");
  encoder_.AddDelta(state0, &delta, result, false);
  encoder_.AddDelta(state0, &delta, result, false);
}

// The template bodies live here, so a slab on another base needs its own line here and an extern
// line in the header.
template class CrumblingSlab<engine::Component>;
template class CrumblingSlab<FloppetAPI::Node>;
