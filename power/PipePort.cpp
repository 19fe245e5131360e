/*
 * Couples two pipe ends of opposite sex with springs and parts them again. Activation lists a port
 * by sex; while its body is held, the physics step scans the opposite list and connects the best
 * match. One end of the pair becomes master, owns the springs and watches the distance. Connecting
 * and separating both change the links on the two ends first and then recalculate the steam on
 * their nodes.
 */
#include "power/PipePort.h"

#include <algorithm>

#include "character/GrabManager.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "levelkit/NodeClock.h"
#include "multiplayer/NetGame.h"

std::vector<engine::Ref<PipePort>> PipePort::malePipes;
std::vector<engine::Ref<PipePort>> PipePort::femalePipes;

namespace {
void Remove(std::vector<engine::Ref<PipePort>>& list, const PipePort* p) {
  list.erase(std::remove_if(list.begin(), list.end(), [&](const engine::Ref<PipePort>& r) { return r.Get() == p; }),
             list.end());
}
}  // namespace

// An open end leaks the full system pressure, a coupled one nothing.
void PipePort::ApplySystemState(bool, float pressure) { leak.SetValue(connectedPipe_ ? 0.0f : pressure); }

void PipePort::OnActivated() {
  SteamPort::OnActivated();
  if (!connectable_) return;
  engine::Object& o = GetObject();
  if (!pipeCollider_) pipeCollider_ = o.GetComponentInParent<engine::Collider>();
  if (!pipeCollider_) engine::Log::Error("No collider for pipePort", o.Name());
  (isMale_ ? malePipes : femalePipes).emplace_back(this);
  parentBody_ = o.GetComponentInParent<engine::RigidBody>();
  engine::Collider* own = pipeCollider_.Get();
  engine::PhysicsWorld* world = engine::PhysicsWorld::Find();
  if (!own || !world) return;
  // Mating ends have to overlap, so their colliders must not push each other apart. The port that
  // activates second finds the first already listed, so the order of activation does not matter.
  for (const engine::Ref<PipePort>& r : isMale_ ? femalePipes : malePipes)
    if (PipePort* p = r.Get())
      if (engine::Collider* c = p->pipeCollider_.Get(); c && c != own) world->IgnoreCollision(*own, *c);
}

void PipePort::OnDeactivated() {
  Node::OnDeactivated();
  if (!connectable_) return;
  Remove(malePipes, this);
  Remove(femalePipes, this);
}

float PipePort::Score(const PipePort& other) const {
  const engine::Vector3 here = GetTransform().Position();
  const engine::Vector3 there = other.GetTransform().Position();
  // Falls to 0 at half a unit apart, as b does when the ports are 60 degrees off facing each
  // other. At distance 0.1 and a cosine of 0.9 both come to 0.8, for a score of 0.64.
  const float a = engine::Mathf::Clamp01(1.0f - 2.0f * engine::Vector3::Distance(here, there));
  const float c = engine::Vector3::Dot(-GetTransform().Forward(), other.GetTransform().Forward());
  const float b = engine::Mathf::Clamp01(2.0f * c - 1.0f);
  return a * b;
}

PipePort* PipePort::Scan() const {
  PipePort* best = nullptr;
  float bestScore = 0.0f;
  for (const engine::Ref<PipePort>& r : isMale_ ? femalePipes : malePipes) {
    PipePort* p = r.Get();
    if (!p || p == this) continue;
    const float s = Score(*p);
    if (!best || s > bestScore) {
      best = p;
      bestScore = s;
    }
  }
  return best && bestScore > kMinScore ? best : nullptr;
}

engine::SpringJoint* PipePort::Attach(PipePort& other, const engine::Vector3& anchor, const engine::Vector3& connectedAnchor) {
  engine::RigidBody* body = parentBody_.Get();
  if (!body) return nullptr;
  engine::Object& owner = body->GetObject();
  auto& joint = owner.AddComponent<engine::SpringJoint>();
  joint.SetAutoConfigureConnectedAnchor(false);
  // Both anchors arrive in world space and are stored in the local space of their bodies. If the
  // other port has no body, its anchor stays a fixed world point.
  joint.SetAnchor(owner.GetTransform().InverseTransformPoint(anchor));
  if (engine::RigidBody* to = other.parentBody_.Get()) {
    joint.SetConnectedBody(to);
    joint.SetConnectedAnchor(to->GetObject().GetTransform().InverseTransformPoint(connectedAnchor));
    joint.SetEnableCollision(true);
  } else {
    joint.SetConnectedAnchor(connectedAnchor);
  }
  return &joint;
}

void PipePort::ConnectPipe(PipePort& other) {
  connectedPipe_ = &other;
  other.connectedPipe_ = this;
  isMaster_ = true;
  other.isMaster_ = false;
  // A client's bodies follow the host; springs there would only fight the replicated motion.
  if (!Multiplayer::NetGame::isClient) {
    const engine::Vector3 here = GetTransform().Position();
    const engine::Vector3 there = other.GetTransform().Position();
    const engine::Vector3 fwd = GetTransform().Forward();
    const engine::Vector3 otherFwd = other.GetTransform().Forward();
    // The anchors lie out along the mating axis, so a bend separates them and the spring
    // straightens it. With an arm of 1 and a tension distance of 0.2, ports meeting face to face
    // at 0 have anchors at 1 and 1.2, and that gap keeps pressing them together.
    springIn_ = Attach(other, here + fwd * bendArm_, there - otherFwd * (bendArm_ + tensionDistance_));
    springCenter_ = Attach(other, here, there);
  }
  tensionPhase_ = 0.5f;
  // The new joints have not been given their stiffness yet, so the write is forced even if the
  // phase has not changed.
  ApplyJointForce(false, true);
  SteamSystem::Recalculate(GetNode().Get());
  SteamSystem::Recalculate(other.GetNode().Get());
  breakableIn_ = breakDelay_;
  other.breakableIn_ = other.breakDelay_;
}

void PipePort::ApplyJointForce(bool loose, bool apply) {
  tensionPhase_ = engine::Mathf::MoveTowards(tensionPhase_, loose ? 0.0f : 1.0f, FloppetAPI::NodeClock::StepTime());
  if (apply || tensionPhase_ != oldTensionPhase_) {
    if (engine::SpringJoint* j = springIn_.Get()) {
      // At phase 0 the spring keeps a thousandth of its strength: a springBend_ of 1000 goes from
      // 1 when loose to 1000 when tight.
      j->SetSpring(engine::Mathf::Lerp(springBend_ / 1000.0f, springBend_, tensionPhase_));
      j->SetDamper(damperBend_);
    }
    if (engine::SpringJoint* j = springCenter_.Get()) {
      j->SetSpring(engine::Mathf::Lerp(springPull_ / 1000.0f, springPull_, tensionPhase_));
      j->SetDamper(damperPull_);
    }
  }
  oldTensionPhase_ = tensionPhase_;
}

void PipePort::DropSprings() {
  engine::Engine& e = engine::Engine::Instance();
  if (engine::SpringJoint* j = springIn_.Get()) e.DestroyImmediate(*j);
  if (engine::SpringJoint* j = springCenter_.Get()) e.DestroyImmediate(*j);
  springIn_ = nullptr;
  springCenter_ = nullptr;
}

void PipePort::DisconnectPipe() {
  PipePort* other = connectedPipe_.Get();
  if (!other) return;
  // Only the master holds springs, but a separation asked for from the partner's side (a reset)
  // must not leave the pair tied by springs while both ends count as free.
  DropSprings();
  other->DropSprings();
  // Without this mark a port still in the hand could reconnect to the same partner on the next
  // step; PhysicsTick clears it on letting go.
  ignorePipe_ = other;
  other->ignorePipe_ = this;
  connectedPipe_ = nullptr;
  other->connectedPipe_ = nullptr;
  isMaster_ = false;
  other->isMaster_ = false;
  SteamSystem::Recalculate(GetNode().Get());
  SteamSystem::Recalculate(other->GetNode().Get());
}

bool PipePort::Held() const {
  engine::RigidBody* body = parentBody_.Get();
  return body && GrabManager::IsGrabbedAny(&body->GetObject());
}

void PipePort::PhysicsTick() {
  if (!parentBody_ || !connectable_) return;
  const bool grabbed = Held();
  if (!grabbed) {
    ignorePipe_ = nullptr;
  } else if (!connectedPipe_) {
    PipePort* p = Scan();
    if (p && p != ignorePipe_.Get()) {
      ConnectPipe(*p);
      return;
    }
  }
  PipePort* other = connectedPipe_.Get();
  if (!other || !isMaster_) return;
  const float step = FloppetAPI::NodeClock::StepTime();
  // For the break delay the springs tighten and the distance goes unchecked, so a pair coupled
  // across a gap has time to close it.
  if (breakableIn_ > 0.0f) {
    ApplyJointForce(false, false);
    breakableIn_ -= step;
    return;
  }
  // Holding either end slackens the springs, so a hand can pull the pair past the break distance.
  ApplyJointForce(grabbed || other->Held(), false);
  // On a client there are no springs: the pair parts where the host's bodies pull it apart.
  const bool tied = springIn_ || Multiplayer::NetGame::isClient;
  const float d2 = (GetTransform().Position() - other->GetTransform().Position()).SqrMagnitude();
  if (tied && d2 > breakTreshold_ * breakTreshold_) DisconnectPipe();
}

void PipePort::PostResetState(int) {
  PipePort* other = connectedPipe_.Get();
  // A pair survives a reset if either end names the other as its start pipe. Otherwise it parts
  // here, and a port that starts on B but was joined to C takes B in the next line.
  if (other && other != startPipe_.Get() && other->startPipe_.Get() != this) DisconnectPipe();
  if (PipePort* start = startPipe_.Get(); start && !connectedPipe_) ConnectPipe(*start);
}
