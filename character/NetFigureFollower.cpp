/*
 * Poses a replicated figure from its joint geometry instead of simulating it. Bind turns the
 * locked joints into a list of links ordered parents first and stores rest values for each. Follow
 * walks that list every frame, so a parent already has its new pose when its children are placed
 * from it. Release undoes the kinematic switch, both when following ends and before a new Bind.
 */
#include "character/NetFigureFollower.h"

#include <array>

#include "character/Ragdoll.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "multiplayer/NetBody.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetScope.h"

namespace {

/// The joint that holds `part` on a parent part: a configurable joint with its position locked
/// (the anti-stretch ties are limited, not locked, and are no parent link).
engine::ConfigurableJoint* ChainJoint(const engine::Object& part) {
  // The first match is taken; a joint without a connected body is passed over.
  for (engine::ConfigurableJoint* j : part.GetComponents<engine::ConfigurableJoint>()) {
    const engine::JointMotion locked = engine::JointMotion::Locked;
    if (j->ConnectedBody() && j->XMotion() == locked && j->YMotion() == locked && j->ZMotion() == locked) return j;
  }
  return nullptr;
}

}  // namespace

void NetFigureFollower::Bind(const Ragdoll& r) {
  // Must come before the list is cleared, because the links hold the kinematic settings to give
  // back.
  Release();
  links_.clear();
  hips_ = r.partHips.transform;
  const std::array<const FloppetSegment*, 17> parts = {
      &r.partBall,        &r.partHips,      &r.partWaist,     &r.partChest,      &r.partHead,
      &r.partLeftArm,     &r.partLeftForearm, &r.partLeftHand, &r.partLeftThigh, &r.partLeftLeg,
      &r.partLeftFoot,    &r.partRightArm,  &r.partRightForearm, &r.partRightHand, &r.partRightThigh,
      &r.partRightLeg,    &r.partRightFoot,
  };
  const auto isPart = [&](const engine::Object* o) {
    for (const FloppetSegment* s : parts)
      if (o && s->transform.Get() == o) return true;
    return false;
  };
  // Candidates: every part held by a locked joint on another part of this figure.
  std::vector<Link> pending;
  for (const FloppetSegment* s : parts) {
    engine::Object* part = s->transform.Get();
    if (!part) continue;
    engine::ConfigurableJoint* joint = ChainJoint(*part);
    engine::Object* parent = joint ? &joint->ConnectedBody()->GetObject() : nullptr;
    // isPart is false for null, so this also drops parts without a locked joint, besides those
    // held by something outside the figure or by themselves.
    if (!isPart(parent) || parent == part) continue;
    const engine::Transform& pt = parent->GetTransform();
    const engine::Transform& t = part->GetTransform();
    Link link;
    link.part = part;
    link.parent = parent;
    link.joint = joint;
    link.body = part->GetComponent<engine::RigidBody>();
    // The parent's inverse rotation times the part's gives the relative rotation, so multiplying
    // the parent's rotation by it later yields the part's again.
    link.restLocalRotation = engine::Quaternion::Inverse(pt.Rotation()) * t.Rotation();
    // The anchor goes from the part's frame to world space and from there into the parent's frame.
    link.restConnectedAnchor = pt.InverseTransformPoint(t.TransformPoint(joint->Anchor()));
    pending.push_back(link);
  }
  // Parents first: a part goes once its parent is no pending part; a loop is left out.
  bool moved = true;
  // Each pass moves one link and starts over, because erasing shifts the indices. With C on B, B
  // on A and A on an unlinked root, the order becomes A, B, C. Two parts that name each other
  // never qualify, nor does anything hanging on them; the pass that moves nothing ends the loop.
  while (!pending.empty() && moved) {
    moved = false;
    for (size_t i = 0; i < pending.size(); ++i) {
      bool parentPending = false;
      for (const Link& other : pending)
        if (other.part.Get() == pending[i].parent.Get()) parentPending = true;
      if (parentPending) continue;
      links_.push_back(pending[i]);
      pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
      moved = true;
      break;
    }
  }
}

bool NetFigureFollower::IsFollowing() const {
  const engine::Object* hips = hips_.Get();
  auto* body = hips ? hips->GetComponent<Multiplayer::NetBody>() : nullptr;
  auto* identity = hips ? hips->GetComponent<Multiplayer::NetIdentity>() : nullptr;
  const Multiplayer::NetScope* scope = identity ? identity->scope.Get() : nullptr;
  // Until the scope's master state is set, the figure does not count as following.
  return body && scope && scope->isMasterSet && !scope->isMaster;
}

// Clearing the flag makes a second call do nothing, so Follow can call this every frame while the
// figure simulates.
void NetFigureFollower::Release() {
  for (Link& l : links_) {
    if (!l.madeKinematic) continue;
    if (engine::RigidBody* b = l.body.Get()) b->SetIsKinematic(l.ownKinematic);
    l.madeKinematic = false;
  }
}

void NetFigureFollower::Follow() {
  if (!IsFollowing()) {
    Release();
    return;
  }
  for (Link& l : links_) {
    engine::Object* part = l.part.Get();
    engine::Object* parent = l.parent.Get();
    engine::Joint* joint = l.joint.Get();
    if (!part || !parent || !joint) continue;
    const auto* net = part->GetComponent<Multiplayer::NetBody>();
    // A part with a replicated position keeps the pose it received.
    if (net && net->syncPosition != Multiplayer::NetBodySyncPosition::None) continue;
    engine::Transform& t = part->GetTransform();
    const engine::Transform& pt = parent->GetTransform();
    if (!net || net->syncRotation == Multiplayer::NetBodySyncRotation::None) {
      // Nothing turns this part here: its joint is not simulated, so it keeps its made pose.
      if (engine::RigidBody* b = l.body.Get(); b && !l.madeKinematic) {
        // Noted only on the first switch; a later read would return the true set here and lose the
        // body's own setting.
        l.ownKinematic = b->IsKinematic();
        l.madeKinematic = true;
        b->SetIsKinematic(true);
      }
      // The rotation is set before the position, which is computed from it below.
      t.SetRotation(pt.Rotation() * l.restLocalRotation);
    }
    // The joint's connected anchor is used once the joint is built or when it is set by hand;
    // otherwise the value noted by Bind stands in.
    const bool ownAnchor = joint->IsBuilt() || !joint->AutoConfigureConnectedAnchor();
    const engine::Vector3 connected = ownAnchor ? joint->ConnectedAnchor() : l.restConnectedAnchor;
    // Makes both anchors meet in world space. Without rotation, a parent at height 1, a connected
    // anchor at 0.5 and a part anchor at -0.2 put the part at 1 + 0.5 + 0.2 = 1.7, with both
    // anchors at 1.5.
    t.SetPosition(pt.Position() + pt.Rotation() * connected - t.Rotation() * joint->Anchor());
  }
}
